# shellcheck shell=bash
# The unzipped panel under Wine, sourced by scripts/windows-e2e (steps 2-9):
# a fresh prefix with the package in a Turkish folder, the panel started
# from there and driven through the service, the one-shot session, the
# settings file and (as root) the platform test and the mode finder.

make_prefix
place_panel

# 2. The panel.
start_panel_or_retry 1 place_panel || { bad "no panel window"; exit 1; }
[ "${WIDTH}x${HEIGHT}" = 1340x850 ] && ok "window opens at 1340x850" || bad "window is ${WIDTH}x${HEIGHT}, not 1340x850"

startup_lines() { shoot start-up; [ "$(log_lines)" -ge 3 ]; }
if await startup_lines; then
    ok "start-up lines in the log ($(log_lines))"
    import -window "$win" "$root/docs/windows-wine.png"
else
    bad "start-up lines missing from the log ($shot)"
fi

# 3. The status card follows the service manager, changed from outside.
expect_lamp $GREY no-service
wsc create Ostrafen binPath= 'C:\standin\ostrafen.exe' start= demand >/dev/null &&
    ok "sc create from outside" || bad "sc create from outside"
expect_lamp $RED external-created
wsc start Ostrafen >/dev/null && ok "sc start from outside" || bad "sc start from outside"
await scm_is RUNNING && ok "the stand-in runs as a service" || bad "service state $(scm_state), not RUNNING"
expect_lamp $GREEN external-started
wsc stop Ostrafen >/dev/null
await scm_is STOPPED && ok "sc stop from outside" || bad "service state $(scm_state) after sc stop"
expect_lamp $RED external-stopped
wsc delete Ostrafen >/dev/null && ok "sc delete from outside" || bad "sc delete from outside"
expect_lamp $GREY external-deleted

# 4. "Servisi Yükle ve Başlat": the service as the panel creates it. The
# install removes an old service only once it is known to be stopped or
# absent; Wine's sc answers a missing service with exit 1 and no text (the
# panel reads unknown; Windows says 1060), so the install gets a stopped
# service to replace, as the finder does below.
wsc create Ostrafen binPath= 'C:\standin\ostrafen.exe' start= demand >/dev/null &&
    await scm_is STOPPED || bad "a stopped service for the install: $(scm_state)"
expect_lamp $RED before-install-stopped
image_path='"C:\Program Files\Ostrafen\x86_64\ostrafen.exe" -5 --set-ttl 5 --dns-addr 77.88.8.8 --dns-port 1253 --dnsv6-addr 2a02:6b8::feed:0ff --dnsv6-port 1253'
description='Türkiye için DNS zorlamasını kaldırır. Ana Mod  —  Önerilen'
shoot before-install
if [ "$(pixel "${INSTALL_PROBE[@]}")" != "$INSTALL_FILL" ]; then
    bad "no install button at ${INSTALL_PROBE[*]} (colour $(pixel "${INSTALL_PROBE[@]}"), $shot)"
fi
click "${SERVICE_BTN[@]}"
expect_lamp $GREEN panel-installed
await scm_is RUNNING && ok "service manager: RUNNING" || bad "service manager: $(scm_state), not RUNNING"
got="$(reg_value ImagePath)"
[ "$got" = "$image_path" ] && ok "registry ImagePath: $got" || bad "registry ImagePath: '$got', want '$image_path'"
got="$(reg_value Start)"
[ "$got" = 2 ] && ok "registry Start: 2 (automatic)" || bad "registry Start: '$got', want 2"
got="$(reg_value Description)"
[ "$got" = "$description" ] && ok "registry Description: $got" || bad "registry Description: '$got', want '$description'"
grep -qF "service running: $image_path" "$service_log" 2>/dev/null &&
    ok "the stand-in runs as a service from Program Files with the image path's arguments" ||
    bad "the Program Files copy's log has no service start with the image path ($service_log)"
copied=1
for f in ostrafen.exe WinDivert64.sys; do
    cmp -s "$panel_dir/x86_64/$f" "$pf_dir/x86_64/$f" || copied=0
done
[ $copied = 1 ] && ok "the engine folder was copied from the Turkish folder to Program Files" ||
    bad "Program Files holds no faithful copy of the engine folder ($(ls "$pf_dir/x86_64" 2>&1 | tr '\n' ' '))"

# 5. "Servisi Durdur", then the removal with its question answered yes.
# Green can show (a periodic query) while the install's own job still holds
# the service lock; a press then is refused and the lamp stays green, so
# press again while it does (a press on a running service only stops it).
stop_taken() {
    click "${SERVICE_BTN[@]}"
    for _ in 1 2 3 4 5 6; do lamp_is $GREEN stop-pressed || return 0; sleep 0.5; done
    return 1
}
await stop_taken || bad "the stop press was never taken"
expect_lamp $RED panel-stopped
await scm_is STOPPED && ok "service manager: STOPPED" || bad "service manager: $(scm_state), not STOPPED"
grep -q "service stopped" "$service_log" 2>/dev/null && ok "the stand-in service reported its stop" ||
    bad "the stand-in's log has no service stop"
question=""
find_question() { question="$(xdotool search --name '^Onay$' 2>/dev/null | head -1)"; [ -n "$question" ]; }
# The lamp can turn red (a periodic query) while the stop's own job still
# holds the service lock; a press then is refused with a log line, as on
# Windows, so press again until the question comes.
removal_asked() {
    click "${REMOVE_BTN[@]}"
    for _ in 1 2 3 4 5 6; do find_question && return 0; sleep 0.5; done
    return 1
}
if await removal_asked; then
    ok "removal asks first"
    shoot question
    # "Hayır" is the default of this destructive question: answer "Evet"
    # by its mnemonic.
    xdotool key --window "$question" alt+e 2>/dev/null
else
    bad "no question box after the removal click"
fi
expect_lamp $GREY panel-removed
await scm_gone && ok "service manager: no Ostrafen service" || bad "service manager still has Ostrafen ($(scm_state))"
# Only what the copy made goes; the stand-in's own log beside it stays.
pf_gone() { [ ! -e "$pf_dir/x86_64/ostrafen.exe" ] && [ ! -e "$pf_dir/x86_64/.ostrafen-kopya" ]; }
await pf_gone && ok "the removal deleted the Program Files copy" || bad "the removal left the copy in $pf_dir"
[ -e "$service_log" ] && ok "the removal kept the file it did not make" || bad "the removal deleted $service_log"
# Wine gives a folder the account as its owner whatever owner the panel
# asks for, so a root left standing reads as one the user may change, and
# the next copy would rightly refuse it; on Windows the owner is
# Administrators. The one-shot below makes the root afresh.
rm -rf "$pf_dir"

# 6. Settings: choosing one-shot mode 1 writes the settings file, CR LF.
# Windows are told apart by id, not counted: the question box or the list
# can still be leaving the screen while the next one comes, and a count
# would then miss the list opening or a console window appearing.
shown=$(visible_ids)
click "${TEK_COMBO[@]}"
# Keys sent before the list has popped up would go to the closed box.
popup_open() { new_ids "$shown" >/dev/null; }
await popup_open || bad "the one-shot mode list did not open"
xdotool key Down Return
settings_written() { grep -q '"tek_mod_index": *1' "$settings" 2>/dev/null; }
if await settings_written; then
    lines=$(wc -l <"$settings"); crlf=$(grep -c $'\r$' "$settings")
    [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] && ok "settings file written with CR LF ($lines lines)" ||
        bad "settings file: $crlf of $lines lines end in CR LF"
else
    bad "no settings file with tek_mod_index 1 after choosing the one-shot mode"
fi

# 7. One-shot "Başlat": the stand-in without a console window, its lines in
# the log, counted from an emptied log (a full one scrolls).
click "${CLEAR_BTN[@]}"
log_empty() { shoot cleared; [ "$(log_lines)" -eq 1 ]; }  # "Log temizlendi."
await log_empty || bad "the log did not empty on Temizle ($shot)"
before=$(log_lines)
tek_idle_fill="$(pixel "${TEK_PROBE[@]}")"
windows_before=$(visible_ids)
click "${TEK_BTN[@]}"
# The one-shot runs the protected copy in Program Files, made on first need.
standin_log="$service_log"
console_line() { grep -a "console stdout=" "$standin_log" 2>/dev/null | tail -1 | tr -d '\r'; }
await grep -q "console wrote" "$standin_log" 2>/dev/null
want="stdout=pipe console-window=none cwd=C:\Program Files\Ostrafen\x86_64 args: --set-ttl 3"
case "$(console_line)" in
    *"$want") ok "one-shot stand-in: $(console_line | cut -d' ' -f3-)" ;;
    *) bad "one-shot stand-in: '$(console_line)', want $want" ;;
esac
grep -q "console wrote 8 of 8 lines" "$standin_log" && ok "the stand-in wrote its 8 lines into the pipe" ||
    bad "the stand-in did not write its lines ($(grep -a 'console wrote' "$standin_log" | tail -1))"
more_lines() { shoot oneshot; [ $(($(log_lines) - before)) -ge 6 ]; }
# "Tek seferlik başlatılıyor", "Ostrafen çalışıyor." and the 6 lines with
# text: eight, of which about eight fit below "Log temizlendi."; six are
# proof enough that the pipe reaches the log.
await more_lines && ok "one-shot lines in the log (+$(($(log_lines) - before)))" ||
    bad "one-shot lines in the log: +$(($(log_lines) - before)), want 6 ($shot)"
new_windows=$(new_ids "$windows_before" || true)
if [ -z "$new_windows" ]; then
    ok "no console window"
else
    names=$(for w in $new_windows; do printf "'%s' " "$(xdotool getwindowname "$w" 2>/dev/null)"; done)
    bad "$(wc -l <<<"$new_windows") new windows on screen with the one-shot session: $names"
fi

# 8. The platform test and the mode finder against the loopback censor:
# Discord's handshake is reset after its ClientHello, YouTube gets a
# certificate for another name, GitHub never answers, the rest are served.
# Discord and YouTube pass while an engine runs with "-9" (modes 5 and 6).
# Verdicts are read from the result labels' colours, reasons from the log
# copied out through the clipboard, the finder's choice from the settings.
# Colour of the ink in each of the ten rows of the result column: green,
# red, grey or none, in list order (one crop, one pass).
row_colours() {
    local pitch=${RESULTS[3]}
    convert "$shot" -crop "${RESULTS[2]}x$((10 * pitch))+$((X + RESULTS[0]))+$((Y + RESULTS[1] - pitch / 2))" +repage \
        txt:- | awk -F'[(),]' -v pitch="$pitch" '
        NR > 1 { row = int(($2 + 0) / pitch); r = $3 + 0; g = $4 + 0; b = $5 + 0
                 if ((r - 52)^2 + (g - 211)^2 + (b - 153)^2 < 2500) gr[row]++
                 else if ((r - 251)^2 + (g - 113)^2 + (b - 133)^2 < 2500) rd[row]++
                 else if ((r - 148)^2 + (g - 163)^2 + (b - 184)^2 < 900) gy[row]++ }
        END { for (i = 0; i < 10; i++) {
                  c = "none"
                  if (gr[i] > 4 && gr[i] > rd[i]) c = "green"; else if (rd[i] > 4) c = "red"; else if (gy[i] > 4) c = "grey"
                  printf "%s%s", (i ? " " : ""), c }
              print "" }'
}
results_in() { shoot platform-test; ! row_colours | grep -qw none; }
# The live log as the panel copies it (Ctrl+A, Ctrl+C; Wine hands the
# Windows clipboard to X), into $text, until it holds the line $1.
text=""
log_holds() {
    click "${LOG_TEXT[@]}"
    xdotool key ctrl+a ctrl+c
    text="$(timeout 10 xclip -o -selection clipboard 2>/dev/null)"
    grep -qF "$1" <<<"$text"
}
if [ $netns = 1 ]; then
    # The one-shot session first ends (its button shows "Başlat" again);
    # from then on no engine runs until the finder starts one.
    click "${TEK_BTN[@]}"
    # Away from the button, whose fill changes under the pointer.
    tek_stopped() { xdotool mousemove $((X + 700)) $((Y + 20)); shoot tek-stopped; [ "$(pixel "${TEK_PROBE[@]}")" = "$tek_idle_fill" ]; }
    await tek_stopped && ok "the one-shot session stopped" || bad "the one-shot button did not return ($shot)"
    # The tests below run in a fresh panel. The panel that had gone through
    # the steps above crashed in Wine's heap during its first platform test
    # in 2 of 5 runs; fresh panels never did, in 22 starts (docs/windows.md).
    close_panel && ok "closing the window ends the panel" || bad "the panel still runs after its window was closed"
    # One that did not end is ended here: it must not share the screen
    # with the next one (docs/windows.md, the second start).
    kill_panel
    start_panel_or_retry 2 place_panel || { bad "the panel did not start again"; exit 1; }
    startup_lines() { shoot restarted; [ "$(log_lines)" -ge 3 ]; }
    await startup_lines || bad "the restarted panel shows no start-up lines ($shot)"
    python3 "$root/scripts/windows/wine-censor.py" 443 "$root/tests/fixtures/censor" "$engine_win" "$work/censor.log" \
        discord.com=cut www.youtube.com=wrong github.com=silent \
        www.roblox.com=serve store.epicgames.com=serve store.steampowered.com=serve www.twitch.tv=serve \
        x.com=serve www.reddit.com=serve open.spotify.com=serve \
        --pass discord.com=-9 --pass www.youtube.com=-9 &
    censor_pid=$!
    censor_up() { grep -q listening "$work/censor.log" 2>/dev/null; }
    await censor_up || bad "the censor did not start"

    t0=$(date +%s)
    click "${TEST_BTN[@]}"
    # A press can be lost on the way through Wine (nothing on screen
    # changes); one more press after 20 s, said in the output.
    pressed_again=0
    results_or_press() {
        results_in && return 0
        if [ $pressed_again = 0 ] && [ $(($(date +%s) - t0)) -ge 20 ]; then
            pressed_again=1
            log "     no results 20 s after the press: pressing again (rows: $(row_colours))"
            t0=$(date +%s)
            click "${TEST_BTN[@]}"
        fi
        return 1
    }
    if await results_or_press; then
        took=$(($(date +%s) - t0))
        want="red green green green red green green green red green"
        got="$(row_colours)"
        [ "$got" = "$want" ] && ok "platform test: $got (${took}s)" || bad "platform test rows: $got, want $want ($shot)"
        # The time-out is 4 s; each poll (a screenshot and its reading)
        # takes seconds of its own on a loaded machine.
        [ "$took" -le 12 ] && ok "the silent server failed within the time-out (${took}s)" ||
            bad "the results came after ${took}s"
    else
        bad "no platform test results ($shot: $(row_colours))"
    fi
    await log_holds "Platform testi — Spotify:" || bad "the log could not be copied out"
    printf '%s\n' "$text" >"$work/log-after-test.txt"
    if [ $fail = 1 ]; then
        # What a failed run elsewhere needs to be understood from its output.
        log "     the panel's log: $(tail -n 15 <<<"$text" | tr '\n' '|')"
        log "     the censor's log: $(head -n 15 "$work/censor.log" | tr '\n' '|')"
        log "     Wine's output: $(grep -v '^GnuTLS error' "$panel_out" | tail -n 10 | tr '\n' '|')"
        log "     processes: $(ps -eo stat,wchan:16,args | grep -iE 'ostrafen|wine' | grep -v grep | cut -c1-120 | tr '\n' '|')"
    fi
    for line in "Discord: BLOKLU (TLS el sıkışması kesildi)" "YouTube: BLOKLU (sertifika bu ad için geçerli değil)" \
                "GitHub: BLOKLU (zaman aşımı)" "Steam: OK"; do
        grep -qF "Platform testi — $line" <<<"$text" && ok "log: $line" || bad "log lacks 'Platform testi — $line'"
    done
    grep -q "^discord.com cut" "$work/censor.log" && grep -q "^www.youtube.com wrong" "$work/censor.log" &&
        ok "the censor saw the names in the ClientHellos" || bad "the censor's log lacks the names ($work/censor.log)"

    # The finder starts only beside a service known to be stopped or absent.
    # Wine's sc answers a missing service with exit 1 and no text, which the
    # panel cannot tell from a failed query (unknown; Windows says 1060), so
    # the finder gets a stopped service to stand beside.
    wsc create Ostrafen binPath= 'C:\standin\ostrafen.exe' start= demand >/dev/null &&
        await scm_is STOPPED || bad "a stopped service for the finder: $(scm_state)"
    # The panel must know it stopped (its next query) before the finder
    # will start beside it.
    expect_lamp $RED finder-beside-stopped
    # The finder: a baseline, then each one-shot mode with the engine, a
    # closing test without one and the winner's confirmation.
    shown=$(visible_ids)
    click "${FINDER_BTN[@]}"
    install_question() { new_ids "$shown" | while read -r w; do xdotool getwindowname "$w"; done | grep -q '^Kal'; }
    t0=$(date +%s)
    if timeout=$((timeout * 4)) await install_question; then
        ok "the finder ended with the install question ($(($(date +%s) - t0))s)"
        shoot finder-question
        xdotool key Escape   # "No": nothing is installed
    else
        bad "no install question after the mode search"
    fi
    # The lists change only on "Evet": after "No" neither list holds mode 5.
    finder_saved() { grep -q '"tek_mod_index": *5' "$settings" || grep -q '"kalici_mod_index": *5' "$settings"; }
    ! finder_saved && ok "after \"No\" the finder left both lists as they were (settings file)" ||
        bad "settings after the finder: $(grep -o '"[a-z_]*mod_index": *[0-9]*' "$settings" | tr '\n' ' ')"
    grep -q "^discord.com serve -9" "$work/censor.log" &&
        ok "the censor let Discord through for an engine with -9" || bad "the censor never served Discord"
    verdict="En iyi mod: Alternatif 5  —  TTNet/YouTube (2/3 engelli platform açıldı)."
    if await log_holds "$verdict"; then
        ok "log: the finder's best mode is Alternatif 5 (2/3)"
    else
        bad "the log lacks the finder's verdict"
        log "     the panel's log: $(tail -n 25 <<<"$text" | tr '\n' '|')"
        log "     the censor's log: $(tail -n 25 "$work/censor.log" | tr '\n' '|')"
    fi
    printf '%s\n' "$text" >"$work/log-after-finder.txt"
    wsc delete Ostrafen >/dev/null
else
    log "skip the platform test and the finder: they need root for a private network namespace"
fi

# 9. Closing the window ends the panel.
close_panel && ok "closing the window ends the panel" || bad "the panel still runs after its window was closed"
