# shellcheck shell=bash
# The setup program under Wine, sourced by scripts/windows-e2e after the
# unzipped panel's checks (its helpers: bounded wine/xdotool/import, await,
# ok/bad, start_panel_or_retry, close_panel, shoot, log_lines, wsc, scm_*,
# reg_value, click). In a fresh prefix: a silent install; the files, every
# value of the uninstall entry and the shortcut; the installed panel starting
# from Program Files and installing the service with the engine where it
# stands; an upgrade over a running service; a removal that cannot delete a
# file in use and names it; a silent removal through the entry's
# QuietUninstallString that leaves nothing.

version="$(sed -nE 's/^set\(CPACK_PACKAGE_VERSION "(.*)"\)$/\1/p' "$build/app/CPackConfig.cmake")"
setup_exe="$build/Ostrafen-$version-setup.exe"
vendor="$(sed -nE 's/^set\(CPACK_PACKAGE_VENDOR "(.*)"\)$/\1/p' "$build/app/CPackConfig.cmake")"
pf_win='C:\Program Files\Ostrafen'
uninst_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ostrafen'
shortcut="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/Ostrafen.lnk"
installed_log="$pf_dir/x86_64/ostrafen-standin.log"

# The value $1 of the uninstall entry, as `reg query` prints it (64-bit view).
entry_value() {
    wine reg query "$uninst_key" /v "$1" /reg:64 2>/dev/null | tr -d '\r' |
        sed -nE "s/^ +$1 +REG_[A-Z_]+ +(.*)$/\1/p"
}
entry_gone() { ! wine reg query "$uninst_key" /reg:64 >/dev/null 2>&1; }
silent_setup() {  # runs the setup program with /S; its exit code
    wine "$setup_exe" /S >"$work/setup-$1.out" 2>&1
}
# Every file of the package, byte for byte, in Program Files.
installed_as_packaged() {
    local f
    while IFS= read -r f; do
        cmp -s "$build/Ostrafen/$f" "$pf_dir/$f" || { echo "$f"; return 1; }
    done < <(cd "$build/Ostrafen" && find . -type f -printf '%P\n')
}

log "the setup program: $setup_exe"
[ -f "$setup_exe" ] || { bad "no setup program in $build (scripts/windows-build)"; return; }
make_prefix

# 10. Silent install.
silent_setup install && ok "silent install (/S) exit code 0" || bad "silent install exit code $?"
missing="$(installed_as_packaged)" && ok "Program Files holds every file of the ZIP, unchanged" ||
    bad "Program Files lacks or differs in $missing"
for d in x86_64 x86; do
    [ -d "$pf_dir/$d" ] && [ -z "$(ls -A "$pf_dir/$d")" ] && ok "empty engine folder $d\\" || bad "no empty $d\\ in $pf_dir"
done
[ -f "$pf_dir/uninstall.exe" ] && ok "uninstall.exe installed" || bad "no uninstall.exe in $pf_dir"

# 11. The uninstall entry, value by value, in the 64-bit view only.
size_kb=$(find "$pf_dir" -type f -printf '%s\n' | awk '{ n += $1 } END { print int(n / 1024) }')
check_value() {  # name, wanted
    local got
    got="$(entry_value "$1")"
    [ "$got" = "$2" ] && ok "entry $1: $got" || bad "entry $1: '$got', want '$2'"
}
check_value DisplayName "Ostrafen"
check_value DisplayVersion "$version"
check_value Publisher "$vendor"
check_value DisplayIcon "$pf_win\\ostrafen-gui.exe,0"
check_value InstallLocation "$pf_win"
check_value UninstallString "\"$pf_win\\uninstall.exe\""
check_value QuietUninstallString "\"$pf_win\\uninstall.exe\" /S"
check_value NoModify 0x1
check_value NoRepair 0x1
got=$(($(entry_value EstimatedSize)))
# KB, as Windows' list shows it: the files' sizes, within a tenth.
[ $((got * 10)) -ge $((size_kb * 9)) ] && [ $((got * 10)) -le $((size_kb * 11)) ] &&
    ok "entry EstimatedSize: $got KB (the folder: $size_kb KB)" ||
    bad "entry EstimatedSize: $got KB, the folder holds $size_kb KB"
wine reg query "$uninst_key" /reg:32 >/dev/null 2>&1 && bad "the entry is in the 32-bit view too" ||
    ok "the entry is in the 64-bit view only"

# 12. The shortcut for all users, to the installed panel.
grep -aqF "$pf_win\\ostrafen-gui.exe" "$shortcut" 2>/dev/null &&
    ok "Start menu shortcut for all users -> $pf_win\\ostrafen-gui.exe" ||
    bad "no shortcut to the installed panel at $shortcut"

# 13. The installed panel, started from Program Files, with the engine
# folders empty: it takes the engine in through "Motor klasörünü seç…" from
# a release as the user unpacked it. The folder dialog cannot be driven by a
# script; the panel's seam OSTRAFEN_TEST_ENGINE_FOLDER names the folder
# instead, and the panel still asks first ("Motor klasörü", answered Return).
installed_exe="$pf_win\\ostrafen-gui.exe"
release_win='C:\motor-surumu'
release_dir="$C/motor-surumu"
make_release() {
    mkdir -p "$release_dir/x86_64"
    cp "$build/app/bin/x86_64/ostrafen.exe" "$release_dir/x86_64/ostrafen.exe"
    echo "driver stand-in" >"$release_dir/x86_64/WinDivert64.sys"
    echo "driver library stand-in" >"$release_dir/x86_64/WinDivert.dll"
}
make_release
# A build without the import (before it lands) gets the engine by hand.
importing=0
grep -aq OSTRAFEN_TEST_ENGINE_FOLDER "$pf_dir/ostrafen-gui.exe" && importing=1
export OSTRAFEN_TEST_ENGINE_FOLDER="$release_win"
reinstall() {
    silent_setup "again" || bad "silent install in the fresh prefix: exit code $?"
    make_release
}
if start_panel_or_retry 3 reinstall "$installed_exe"; then
    ok "the installed panel starts from $pf_win"
    installed_lines() { shoot installed-start-up; [ "$(log_lines)" -ge 3 ]; }
    await installed_lines && ok "the installed panel's start-up lines ($(log_lines))" ||
        bad "the installed panel shows no start-up lines ($shot)"
    if [ $importing = 1 ]; then
        notice_shown() { shoot engine-notice; [ "$(pixel "${NOTICE_PROBE[@]}")" = "$NOTICE_FILL" ]; }
        await notice_shown && ok "the engine notice shows over empty engine folders" ||
            bad "no engine notice at ${NOTICE_PROBE[*]} ($(pixel "${NOTICE_PROBE[@]}"), $shot)"
        shown=$(visible_ids)
        click "${NOTICE_BTN[@]}"
        import_question() { new_ids "$shown" | while read -r w; do xdotool getwindowname "$w"; done | grep -q '^Motor klas'; }
        if await import_question; then
            ok "the import asks first, naming the folder"
            xdotool key Return
        else
            bad "no question \"Motor klasörü\" after \"Motor klasörünü seç…\""
        fi
        taken_in() {
            local f
            for f in ostrafen.exe WinDivert64.sys WinDivert.dll; do
                cmp -s "$release_dir/x86_64/$f" "$pf_dir/x86_64/$f" || return 1
            done
        }
        await taken_in && ok "the release was taken into $pf_win\\x86_64" ||
            bad "the engine folder after the import: $(ls -A "$pf_dir/x86_64" | tr '\n' ' ')"
        notice_gone() { shoot engine-taken-in; [ "$(pixel "${NOTICE_PROBE[@]}")" != "$NOTICE_FILL" ]; }
        await notice_gone && ok "the notice went once the engine was in place" || bad "the notice stays ($shot)"
    else
        log "     this build has no engine import: the engine is put in place by hand"
        cp "$release_dir/x86_64/"* "$pf_dir/x86_64/"
    fi
    placed="$(cd "$pf_dir/x86_64" && stat -c '%n %i %Y' ostrafen.exe WinDivert64.sys WinDivert.dll)"
    # A stopped service for the install to replace: Wine answers a missing
    # one with exit 1 and no text, which the install cannot tell from a
    # service it failed to stop (Windows says 1060).
    wsc create Ostrafen binPath= 'C:\standin\ostrafen.exe' start= demand >/dev/null &&
        await scm_is STOPPED || bad "a stopped service for the install: $(scm_state)"
    click "${SERVICE_BTN[@]}"
    expect_lamp $GREEN installed-panel-service
    await scm_is RUNNING && ok "service manager: RUNNING" || bad "service manager: $(scm_state), not RUNNING"
    want="\"$pf_win\\x86_64\\ostrafen.exe\" -5"
    got="$(reg_value ImagePath)"
    [ "${got#"$want"}" != "$got" ] && ok "ImagePath in the installed engine folder: $got" ||
        bad "ImagePath: '$got', want it to begin with $want"
    copies="$(find "$C" \( -path "$C/windows" -o -path "$release_dir" \) -prune -o -name ostrafen.exe -print |
        grep -v "^$pf_dir/x86_64/ostrafen.exe$")"
    [ -z "$copies" ] && ok "no second copy of the engine" || bad "engine copies besides the installed one: $copies"
    # Nor a copy onto itself: the files the user placed are the very files
    # the service runs, and nothing was added beside them.
    [ "$(cd "$pf_dir/x86_64" && stat -c '%n %i %Y' ostrafen.exe WinDivert64.sys WinDivert.dll)" = "$placed" ] &&
        ok "the engine folder's files are the ones placed there, untouched" ||
        bad "the install rewrote the engine folder's files"
    extra="$(ls -A "$pf_dir/x86_64" | grep -vxE 'ostrafen.exe|WinDivert64.sys|WinDivert.dll|ostrafen-standin.log')"
    [ -z "$extra" ] && [ -z "$(ls -A "$pf_dir" | grep -vxF -f <(cd "$build/Ostrafen" && ls -A; echo uninstall.exe; echo gui_config.json))" ] &&
        ok "nothing added to the installed folder" ||
        bad "added to the installed folder: $extra $(ls -A "$pf_dir" | grep -vxF -f <(cd "$build/Ostrafen" && ls -A; echo uninstall.exe; echo gui_config.json) | tr '\n' ' ')"
    # Setup over the open panel: refused before anything is touched.
    silent_setup over-open-panel
    rc=$?
    [ $rc -eq 5 ] && ok "setup with the panel open exits with 5" || bad "setup with the panel open exited with $rc, want 5"
    missing="$(installed_as_packaged)" && ok "and leaves the installed files as they were" || bad "setup over the open panel changed $missing"
    close_panel && ok "closing the installed panel ends it" || bad "the installed panel still runs after its window was closed"
    kill_panel
else
    bad "the installed panel did not start"
fi
unset OSTRAFEN_TEST_ENGINE_FOLDER

# 14. Upgrade over a running service: stopped first, started again after;
# the settings and the engine folders' contents kept. The service is made
# from outside here so the step stands on its own.
[ -f "$pf_dir/x86_64/ostrafen.exe" ] || cp "$build/app/bin/x86_64/ostrafen.exe" "$pf_dir/x86_64/ostrafen.exe"
[ -f "$pf_dir/x86_64/WinDivert64.sys" ] || echo "driver stand-in" >"$pf_dir/x86_64/WinDivert64.sys"
if ! scm_is RUNNING; then
    wsc delete Ostrafen >/dev/null
    wsc create Ostrafen binPath= "$pf_win\\x86_64\\ostrafen.exe -5" start= demand >/dev/null
    wsc start Ostrafen >/dev/null
    await scm_is RUNNING || bad "a running service before the upgrade: $(scm_state)"
fi
printf '{\r\n    "tek_mod_index": 4\r\n}\r\n' >"$pf_dir/gui_config.json"
echo "an engine file" >"$pf_dir/x86/ostrafen.exe"
keep=$(cd "$pf_dir" && sha256sum gui_config.json x86_64/* x86/* | grep -v ostrafen-standin.log)
starts_before=$(grep -c "service running" "$installed_log" 2>/dev/null)
stops_before=$(grep -c "service stopped" "$installed_log" 2>/dev/null)
silent_setup upgrade && ok "upgrade (/S) exit code 0" || bad "upgrade exit code $?"
[ "$(grep -c "service stopped" "$installed_log" 2>/dev/null)" -gt "$stops_before" ] &&
    ok "the upgrade stopped the running service" ||
    bad "the stand-in logged no stop during the upgrade ($installed_log)"
started_again() { [ "$(grep -c "service running" "$installed_log" 2>/dev/null)" -gt "$starts_before" ] && scm_is RUNNING; }
await started_again && ok "the upgrade started the service again" ||
    bad "the service after the upgrade: $(scm_state); starts logged $(grep -c "service running" "$installed_log")"
[ "$(cd "$pf_dir" && sha256sum gui_config.json x86_64/* x86/* | grep -v ostrafen-standin.log)" = "$keep" ] &&
    ok "the upgrade kept gui_config.json and the engine folders' files" ||
    bad "the upgrade changed gui_config.json or an engine file"
missing="$(installed_as_packaged)" && ok "the upgrade left every packaged file in place" || bad "after the upgrade: $missing"

# 15. A file the removal cannot delete is named: an engine still running
# holds its file. The uninstaller is run the way it runs itself (a copy
# outside the folder, _?= the folder), so its exit code comes back.
for d in WinDivert WinDivert14; do
    wsc create $d binPath= 'C:\windows\system32\notepad.exe' start= demand >/dev/null
done
(timeout -k 2 300 wine "$pf_win\\x86_64\\ostrafen.exe" --set-ttl 3 >"$work/held-engine.out" 2>&1) &
held_pid=$!
engine_holds() { grep -q "console" "$installed_log" 2>/dev/null; }
await engine_holds || bad "the engine stand-in did not start from $pf_win\\x86_64"
cp "$pf_dir/uninstall.exe" "$C/uninstall-copy.exe"
# NSIS reads "_?=" only unquoted, and wine quotes an argument with spaces:
# cmd gets the line as it is written.
wine cmd /c "C:\uninstall-copy.exe /S _?=$pf_win" >"$work/uninstall-held.out" 2>&1
rc=$?
[ $rc -eq 2 ] && ok "a removal that leaves a file exits with 2" || bad "the removal with a file in use exited with $rc, want 2"
removal_log="$(find "$C/users" -name Ostrafen-kaldirma.log 2>/dev/null | head -1)"
named="$(iconv -f UTF-16 -t UTF-8 "$removal_log" 2>/dev/null | tr -d '\r')"
grep -qxF "$pf_win\\x86_64\\ostrafen.exe" <<<"$named" && ok "the removal log names $pf_win\\x86_64\\ostrafen.exe" ||
    bad "the removal log ($removal_log) does not name the engine in use: $(tr '\n' '|' <<<"$named")"
left="$(cd "$pf_dir" 2>/dev/null && find . -type f -printf '%P\n' | sort | tr '\n' ' ')"
[ "$left" = "x86_64/ostrafen.exe " ] && ok "only the file in use is left" || bad "left after the removal: $left"
scm_gone && ok "the removal deleted the Ostrafen service" || bad "the Ostrafen service is still there ($(scm_state))"
for d in WinDivert WinDivert14; do
    wsc query $d >/dev/null && bad "the removal left the $d service" || ok "the removal deleted the $d service"
done
entry_gone && [ ! -e "$shortcut" ] && ok "the entry and the shortcut are gone" || bad "the entry or the shortcut is still there"
pkill -P "$held_pid" 2>/dev/null
kill "$held_pid" 2>/dev/null
rm -f "$C/uninstall-copy.exe"
held_gone() { ! grep -q . <(pgrep -P "$held_pid" 2>/dev/null); }
await held_gone
rm -rf "$pf_dir"

# 16. Silent removal as Windows' list of apps runs it: the entry's
# QuietUninstallString. The uninstaller hands over to a copy of itself and
# returns at once, so its work is awaited.
silent_setup reinstall || bad "the install before the removal: exit code $?"
cp "$build/app/bin/x86_64/ostrafen.exe" "$pf_dir/x86_64/ostrafen.exe"
echo "driver stand-in" >"$pf_dir/x86_64/WinDivert64.sys"
printf '{}\r\n' >"$pf_dir/gui_config.json"
echo "crash" >"$pf_dir/gui_hata.txt"
wsc create Ostrafen binPath= "$pf_win\\x86_64\\ostrafen.exe -5" start= demand >/dev/null
wsc start Ostrafen >/dev/null
await scm_is RUNNING || bad "a running service before the removal: $(scm_state)"
quiet="$(entry_value QuietUninstallString)"
# The command line as the entry holds it: a quoted program and its switch.
quiet_exe="$(sed -nE 's/^"([^"]+)" .*/\1/p' <<<"$quiet")"
quiet_args="${quiet#\"$quiet_exe\" }"
wine "$quiet_exe" $quiet_args >"$work/uninstall.out" 2>&1 || bad "the QuietUninstallString '$quiet' exited with $?"
pf_gone() { [ ! -e "$pf_dir" ]; }
timeout=$((timeout * 2)) await pf_gone && ok "the silent removal deleted $pf_win" ||
    bad "left in $pf_win: $(cd "$pf_dir" 2>/dev/null && find . -mindepth 1 | tr '\n' ' ')"
scm_gone && ok "the silent removal deleted the service" || bad "the service is still there ($(scm_state))"
entry_gone && ok "the silent removal deleted the uninstall entry" || bad "the uninstall entry is still there"
[ ! -e "$shortcut" ] && ok "the silent removal deleted the shortcut" || bad "the shortcut is still there"
