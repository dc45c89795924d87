; The setup program: a 64-bit NSIS installer, per machine, in Turkish.
; scripts/windows/make-setup builds it from the package folder:
;   VERSION      the project's version (4.0.0)
;   PUBLISHER    the package vendor
;   FILES_NSH    the generated install and removal lists of the package's files
;   OUTFILE      the setup program to write
;
; Installed: %ProgramFiles%\Ostrafen (64-bit view) with the panel, its Qt
; files and the empty engine folders x86_64\ and x86\; a Start menu
; shortcut for all users; the uninstall entry. The folder is fixed: the
; service runs the engine in it as SYSTEM, so it must be one that only
; administrators can change, which a folder under Program Files is.

!ifndef VERSION | PUBLISHER | FILES_NSH | OUTFILE
  !error "make-setup passes VERSION, PUBLISHER, FILES_NSH and OUTFILE"
!endif

Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include ${FILES_NSH}

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ostrafen"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\Ostrafen.lnk"
; Where a silent removal names what it could not delete.
!define REMOVAL_LOG "$TEMP\Ostrafen-kaldirma.log"

Name "Ostrafen"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Ostrafen"
BrandingText "Ostrafen ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\ostrafen-gui.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Turkish"

VIAddVersionKey /LANG=${LANG_TURKISH} "ProductName" "Ostrafen"
VIAddVersionKey /LANG=${LANG_TURKISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_TURKISH} "FileDescription" "Ostrafen Kurulumu"
VIAddVersionKey /LANG=${LANG_TURKISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_TURKISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_TURKISH} "LegalCopyright" "${PUBLISHER}"

Var service_was_running

; The state word of a service in `sc query` ("RUNNING", "STOPPED", ...), or
; "" when the query fails (no such service). The word follows the state's
; number in every language's layout.
!macro SERVICE_FUNCTIONS prefix
; "1" when the text (second on the stack) holds the word (top), else "".
Function ${prefix}contains
  Exch $0 ; word
  Exch
  Exch $1 ; text
  Push $2
  Push $3
  Push $4
  StrLen $2 $0
  StrCpy $3 0
  ${Do}
    StrCpy $4 $1 $2 $3
    ${If} $4 == ""
      StrCpy $0 ""
      ${Break}
    ${ElseIf} $4 == $0
      StrCpy $0 1
      ${Break}
    ${EndIf}
    IntOp $3 $3 + 1
  ${Loop}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

Function ${prefix}service_state
  Exch $0
  Push $1
  Push $2
  nsExec::ExecToStack '"$SYSDIR\sc.exe" query "$0"'
  Pop $1
  Pop $2
  StrCpy $0 ""
  ${If} $1 == 0
    Push $2
    Push "RUNNING"
    Call ${prefix}contains
    Pop $1
    ${If} $1 != ""
      StrCpy $0 "RUNNING"
    ${Else}
      Push $2
      Push "STOPPED"
      Call ${prefix}contains
      Pop $1
      ${If} $1 != ""
        StrCpy $0 "STOPPED"
      ${Else}
        StrCpy $0 "OTHER"
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Stops a service and waits up to 30 s for it to stop or go away.
Function ${prefix}stop_service
  Exch $0
  Push $1
  Push $2
  nsExec::ExecToLog '"$SYSDIR\sc.exe" stop "$0"'
  Pop $1
  StrCpy $2 0
  ${Do}
    Push $0
    Call ${prefix}service_state
    Pop $1
    ${If} $1 == ""
    ${OrIf} $1 == "STOPPED"
      ${Break}
    ${EndIf}
    IntOp $2 $2 + 1
    ${If} $2 > 60
      DetailPrint "$0 servisi 30 saniyede durmadı."
      ${Break}
    ${EndIf}
    Sleep 500
  ${Loop}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro SERVICE_FUNCTIONS ""
!insertmacro SERVICE_FUNCTIONS "un."

!macro REQUIRE_ADMIN
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP "Bu işlem için yönetici hakları gerekir." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
!macroend

Function .onInit
  !insertmacro REQUIRE_ADMIN
  SetRegView 64
  SetShellVarContext all
  ; Not where /D= or an earlier entry says: see the top of this file.
  StrCpy $INSTDIR "$PROGRAMFILES64\Ostrafen"
FunctionEnd

Section "Ostrafen" main_section
  SectionIn RO
  ; An open panel holds its program file, which could then not be replaced:
  ; asked to close it before anything is touched.
  ${If} ${FileExists} "$INSTDIR\ostrafen-gui.exe"
    ${Do}
      ClearErrors
      FileOpen $0 "$INSTDIR\ostrafen-gui.exe" a
      ${IfNot} ${Errors}
        FileClose $0
        ${Break}
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Ostrafen paneli açık. Paneli kapatıp Yeniden Dene'ye basın." /SD IDCANCEL IDRETRY panel_retry
      DetailPrint "Ostrafen paneli açık; kurulum yapılmadı."
      SetErrorLevel 5 ; ERROR_ACCESS_DENIED
      Quit
      panel_retry:
    ${Loop}
  ${EndIf}
  ; An upgrade: the running service holds the engine and its driver; it is
  ; stopped first and started again once the new files are in place. The
  ; settings and the engine folders' contents are not among the files
  ; written here, so they stay.
  StrCpy $service_was_running 0
  Push "Ostrafen"
  Call service_state
  Pop $0
  ${If} $0 == "RUNNING"
    DetailPrint "Çalışan Ostrafen servisi güncelleme için durduruluyor..."
    Push "Ostrafen"
    Call stop_service
    StrCpy $service_was_running 1
  ${EndIf}

  !insertmacro OSTRAFEN_INSTALL_FILES
  CreateDirectory "$INSTDIR\x86_64"
  CreateDirectory "$INSTDIR\x86"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortCut "${SHORTCUT}" "$INSTDIR\ostrafen-gui.exe" "" "$INSTDIR\ostrafen-gui.exe" 0

  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "Ostrafen"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\ostrafen-gui.exe,0"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1

  ${If} $service_was_running == 1
    DetailPrint "Ostrafen servisi yeniden başlatılıyor..."
    nsExec::ExecToLog '"$SYSDIR\sc.exe" start Ostrafen'
    Pop $0
    ${If} $0 != 0
      DetailPrint "Ostrafen servisi yeniden başlatılamadı (sc: $0)."
      MessageBox MB_ICONEXCLAMATION "Ostrafen güncellendi, ancak servis yeniden başlatılamadı (sc: $0).$\r$\nPaneli açıp servisi yeniden başlatın." /SD IDOK
      SetErrorLevel 3
    ${EndIf}
  ${EndIf}
SectionEnd

Function un.onInit
  !insertmacro REQUIRE_ADMIN
  SetRegView 64
  SetShellVarContext all
FunctionEnd

; Names one entry left in $INSTDIR (on the stack): a detail line, a line of
; the removal log (handle $9) and of the message box's list ($8).
Function un.name_leftover
  Exch $0
  DetailPrint "  $0"
  FileWriteUTF16LE $9 "$0$\r$\n"
  StrCpy $8 "$8$0$\r$\n"
  Pop $0
FunctionEnd

; Everything left in $INSTDIR, two levels deep; a deeper folder by its name.
Function un.name_leftovers
  Push $1
  Push $2
  Push $3
  Push $4
  FindFirst $1 $2 "$INSTDIR\*"
  ${DoWhile} $2 != ""
    ${If} $2 != "."
    ${AndIf} $2 != ".."
      ${If} ${FileExists} "$INSTDIR\$2\*"
        FindFirst $3 $4 "$INSTDIR\$2\*"
        ${DoWhile} $4 != ""
          ${If} $4 != "."
          ${AndIf} $4 != ".."
            ${If} ${FileExists} "$INSTDIR\$2\$4\*"
              Push "$INSTDIR\$2\$4\"
            ${Else}
              Push "$INSTDIR\$2\$4"
            ${EndIf}
            Call un.name_leftover
          ${EndIf}
          FindNext $3 $4
        ${Loop}
        FindClose $3
        Push "$INSTDIR\$2\"
      ${Else}
        Push "$INSTDIR\$2"
      ${EndIf}
      Call un.name_leftover
    ${EndIf}
    FindNext $1 $2
  ${Loop}
  FindClose $1
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

Section "Uninstall"
  ; Not inside the folder being removed.
  SetOutPath "$TEMP"
  ; The service first, then the driver services the panel's removal also
  ; deletes: a driver still loaded holds its file in the engine folder.
  !macro REMOVE_SERVICE name
    Push "${name}"
    Call un.stop_service
    nsExec::ExecToLog '"$SYSDIR\sc.exe" delete "${name}"'
    Pop $0
  !macroend
  !insertmacro REMOVE_SERVICE "Ostrafen"
  !insertmacro REMOVE_SERVICE "WinDivert"
  !insertmacro REMOVE_SERVICE "WinDivert14"

  !insertmacro OSTRAFEN_UNINSTALL_FILES
  ; The panel's own files and the engine, which the user put there.
  Delete "$INSTDIR\gui_config.json"
  Delete "$INSTDIR\gui_hata.txt"
  RMDir /r "$INSTDIR\x86_64"
  RMDir /r "$INSTDIR\x86"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINST_KEY}"

  ; Whatever is left is named, never left silently: on the screen, in the
  ; details, in a log file, and in the exit code of a silent run.
  ${If} ${FileExists} "$INSTDIR\*"
    Delete "${REMOVAL_LOG}"
    FileOpen $9 "${REMOVAL_LOG}" w
    FileWriteUTF16LE /BOM $9 "Ostrafen kaldırıldı, ancak şunlar silinemedi:$\r$\n"
    DetailPrint "Silinemeyenler (${REMOVAL_LOG}):"
    StrCpy $8 ""
    Call un.name_leftovers
    FileClose $9
    MessageBox MB_ICONEXCLAMATION "Ostrafen kaldırıldı, ancak şunlar silinemedi:$\r$\n$\r$\n$8$\r$\nBilgisayarı yeniden başlattıktan sonra bunları elle silin." /SD IDOK
    SetErrorLevel 2
  ${EndIf}
SectionEnd
