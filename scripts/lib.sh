# Shared by scripts/play and scripts/test: install what is missing, configure and build.
# Package lists live in scripts/deps/: one package a line; lists whose name ends in
# .norec.txt are installed without recommended packages.

zaf_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

zaf_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

zaf_missing() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
  done
}

zaf_list() {
  sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$@"
}

# zaf_install_deps LIST... : each LIST is a name in scripts/deps without .txt / .norec.txt
zaf_install_deps() {
  local updated=0 name file missing
  for name in "$@"; do
    for file in "$zaf_root/scripts/deps/$name.txt" "$zaf_root/scripts/deps/$name.norec.txt"; do
      [ -f "$file" ] || continue
      # shellcheck disable=SC2046
      missing=$(zaf_missing $(zaf_list "$file"))
      [ -n "$missing" ] || continue
      if [ $updated -eq 0 ]; then
        echo "Installing missing packages: $(echo $missing)" >&2
        zaf_sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
        updated=1
      fi
      local extra=()
      case "$file" in *.norec.txt) extra=(--no-install-recommends) ;; esac
      # shellcheck disable=SC2086
      zaf_sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${extra[@]}" $missing >&2
    done
  done
}

# zaf_build DIR [cmake options...]
# The configure output goes to DIR/configure.log; what it says of the build's parts (the
# lines starting "Zafirella:", such as a Windows side left out) and any warning is shown.
zaf_build() {
  local dir=$1; shift
  mkdir -p "$dir"
  if ! cmake -S "$zaf_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$dir/configure.log" 2>&1; then
    cat "$dir/configure.log" >&2
    return 1
  fi
  grep -E '^-- Zafirella:|CMake Warning' "$dir/configure.log" >&2 || true
  cmake --build "$dir"
}
