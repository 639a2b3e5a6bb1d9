# Sourced by the Windows tests that run installed programs as on Windows: a Wine prefix of their
# own, on a Japanese Windows (ANSI code page 932), without a display and without Wine's Z: drive,
# so that nothing of the Linux file system is reachable by a Windows path.
#
#   new_prefix_without_z FOLDER LOCALES
#     Makes FOLDER/prefix anew and sets WINEPREFIX and the rest; LOCALES holds the compiled
#     ja_JP.UTF-8 locale (the build's wine/locales). Sets USER_HOME to the prefix user's folder
#     (drive_c/users/NAME) and LOCAL_APP_DATA to its AppData/Local.
#   end_prefix
#     Ends the prefix's wineserver and waits for it.

new_prefix_without_z() {
  export WINEPREFIX="$1/prefix" WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
  export LOCPATH="$2" LC_ALL=ja_JP.UTF-8
  unset DISPLAY WAYLAND_DISPLAY WINEPATH WINEQT_PLUGIN_PATH WINEQT_QPA_FONTDIR
  wineserver --kill 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  USER_HOME=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
  LOCAL_APP_DATA="$USER_HOME/AppData/Local"
  mkdir -p "$USER_HOME/Temp"
  wineserver --wait
  rm -f "$WINEPREFIX/dosdevices/z:"
  if wine cmd /c 'if exist Z:\ (exit 1) else (exit 0)' >/dev/null 2>&1; then :; else
    echo "the prefix still has a Z: drive" >&2
    return 1
  fi
}

end_prefix() {
  wineserver --kill 2>/dev/null || true
  wineserver --wait 2>/dev/null || true
}
