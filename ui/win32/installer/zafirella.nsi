; The Windows setup program: a per-user install of the game, its watchdog and texts, with
; Start menu entries, an optional desktop shortcut and an entry in the system's list of apps.
;   makensis -INPUTCHARSET UTF8 -DVERSION=x.y.z -DPROGRAMS=<folder of the .exe files>
;            -DTEXTS=<folder of OLVASSEL.txt, README.txt> -DICON=<zafirella.ico>
;            -DWIZARD=<164 x 314 BMP> -DOUTFILE=<setup.exe> zafirella.nsi
; Options of the setup program besides NSIS's own /S and /D=: /DESKTOP adds the desktop
; shortcut, as ticking its box does.
; A 64-bit setup program for the 64-bit game: Windows and Wine run it without their 32-bit layer.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
; Everything goes under the player's own profile: no administrator rights are asked.
RequestExecutionLevel user

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zafirella"

Name "Zafirella"
OutFile "${OUTFILE}"
; The game keeps HISCORE.DAT in the folder it starts in, which the shortcuts make this one:
; a folder the player can write to, never Program Files.
InstallDir "$LOCALAPPDATA\Programs\Zafirella"
BrandingText "Zafirella ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; English first: a system in any other language than these two gets it.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Hungarian"

; The pages' own texts are NSIS's, which address the player formally; these follow them.
LangString WelcomeText ${LANG_ENGLISH} "Setup will install Zafirella ${VERSION}, the treasure hunt, for you alone, in a folder of your own: no administrator rights are needed.$\r$\n$\r$\nThe best scores are kept in that folder; the scores of an earlier version stay.$\r$\n$\r$\n$_CLICK"
LangString WelcomeText ${LANG_HUNGARIAN} "A telepítő a Zafirella ${VERSION} kincskereső játékot csak az Ön számára, a saját mappájába telepíti: ehhez nem kell rendszergazdai jog.$\r$\n$\r$\nA legjobb eredmények ebben a mappában maradnak; egy korábbi változat eredményei megmaradnak.$\r$\n$\r$\n$_CLICK"
LangString SectionGame ${LANG_ENGLISH} "Zafirella (game and Start menu entries)"
LangString SectionGame ${LANG_HUNGARIAN} "Zafirella (a játék és a Start menü bejegyzései)"
LangString SectionDesktop ${LANG_ENGLISH} "Desktop shortcut"
LangString SectionDesktop ${LANG_HUNGARIAN} "Parancsikon az asztalon"
LangString SectionScores ${LANG_ENGLISH} "Delete the best scores too (HISCORE.DAT)"
LangString SectionScores ${LANG_HUNGARIAN} "A legjobb eredmények törlése is (HISCORE.DAT)"
LangString SectionUninstall ${LANG_ENGLISH} "Zafirella (game and shortcuts)"
LangString SectionUninstall ${LANG_HUNGARIAN} "Zafirella (a játék és a parancsikonok)"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Zafirella"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Zafirella ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "The Zafirella developers"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "(c) 2026 The Zafirella developers, MIT licence"

Section "!$(SectionGame)" SecGame
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ; Over an earlier version the programs are replaced; HISCORE.DAT is never touched.
  File "${PROGRAMS}\zafirella.exe"
  File "${PROGRAMS}\zafirella-watchdog.exe"
  File "${TEXTS}\OLVASSEL.txt"
  File "${TEXTS}\README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; A shortcut's working folder is the output path: the install folder, where the scores live.
  CreateShortcut "$SMPROGRAMS\Zafirella.lnk" "$INSTDIR\zafirella.exe" "" "$INSTDIR\zafirella.exe" 0
  CreateShortcut "$SMPROGRAMS\Zafirella (ablakban).lnk" "$INSTDIR\zafirella.exe" "--window" \
                 "$INSTDIR\zafirella.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zafirella"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Zafirella developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zafirella.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "https://zafirella.hu"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(SectionDesktop)" SecDesktop
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\Zafirella.lnk" "$INSTDIR\zafirella.exe" "" "$INSTDIR\zafirella.exe" 0
SectionEnd

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DESKTOP" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecDesktop} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Function StartGame
  SetOutPath "$INSTDIR"
  Exec '"$INSTDIR\zafirella.exe"'
FunctionEnd

Section "!un.$(SectionUninstall)" UnSecGame
  SectionIn RO
  SetShellVarContext current
  Delete "$INSTDIR\zafirella.exe"
  Delete "$INSTDIR\zafirella-watchdog.exe"
  Delete "$INSTDIR\OLVASSEL.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\Zafirella.lnk"
  Delete "$SMPROGRAMS\Zafirella (ablakban).lnk"
  Delete "$DESKTOP\Zafirella.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; Unticked unless the player ticks it; a silent uninstall keeps the scores.
Section /o "un.$(SectionScores)" UnSecScores
  Delete "$INSTDIR\HISCORE.DAT"
SectionEnd

Section "-un.Folder"
  ; Only an empty folder goes: with the scores kept, it stays with them.
  RMDir "$INSTDIR"
SectionEnd
