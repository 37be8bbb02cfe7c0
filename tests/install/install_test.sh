#!/bin/sh
# install_test.sh tree|deb BUILD_DIR SCRIPT VERSION
#   tree: `cmake --install` under a prefix, moved elsewhere, then run from there:
#         the layout, both programs' command lines, the menu entry and a
#         headless game through the installed host.
#   deb:  `cpack -G DEB`: its fields and files, lintian, and the package
#         unpacked by dpkg into an empty root and run from there.
set -u
mode=$1 build=$2 script=$3 version=$4
work=$(mktemp -d /tmp/vellumor-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_cli PROGRAM: --help and --version on stdout with status 0, a wrong
# option on stderr with status 2.
expect_cli() {
  prog=$1 name=$(basename "$1")
  for opt in --help -h; do
    "$prog" $opt >"$work/out" 2>"$work/err"; rc=$?
    [ $rc -eq 0 ] || fail "$name $opt: status $rc"
    grep -qi "^usage: $name" "$work/out" || fail "$name $opt: no usage on stdout"
    [ -s "$work/err" ] && fail "$name $opt: wrote to stderr: $(head -1 "$work/err")"
  done
  "$prog" --version >"$work/out" 2>"$work/err"; rc=$?
  [ $rc -eq 0 ] || fail "$name --version: status $rc"
  [ "$(cat "$work/out")" = "$name $version" ] || fail "$name --version printed '$(cat "$work/out")'"
  [ -s "$work/err" ] && fail "$name --version: wrote to stderr"
  "$prog" --no-such-option >"$work/out" 2>"$work/err"; rc=$?
  [ $rc -eq 2 ] || fail "$name --no-such-option: status $rc, not 2"
  [ -s "$work/out" ] && fail "$name --no-such-option: wrote to stdout"
  grep -q -- "--no-such-option" "$work/err" || fail "$name --no-such-option: stderr does not name it"
}

# check_tree ROOT PREFIX: the installed files under ROOT/PREFIX, PREFIX being
# where they were installed for (links are resolved against it).
check_tree() {
  root=$1 prefix=$2 top=$1$2
  for f in games/vellumor games/vellumor-engine; do
    [ -x "$top/$f" ] || fail "$f is missing or not executable"
  done
  for f in share/vellumor/vellumor.jar share/vellumor/res/manifest.txt share/applications/vellumor.desktop \
           share/icons/hicolor/256x256/apps/vellumor.png share/icons/hicolor/48x48/apps/vellumor.png \
           share/doc/vellumor/copyright; do
    [ -f "$top/$f" ] || fail "$f is missing"
  done
  ls "$top"/lib/*/vellumor/libvellumor.so "$top"/lib/vellumor/libvellumor.so 2>/dev/null | grep -q . ||
    fail "libvellumor.so is missing"
  for page in vellumor vellumor-engine; do
    gzip -t "$top/share/man/man6/$page.6.gz" 2>/dev/null || fail "man page $page.6.gz is missing or not gzip"
  done
  # every name the game loads is there; fonts are links to the system's files
  missing=0
  while read -r name; do
    [ -e "$top/share/vellumor/res/$name" ] || [ -L "$top/share/vellumor/res/$name" ] || missing=$((missing + 1))
  done <"$top/share/vellumor/res/manifest.txt"
  [ $missing -eq 0 ] || fail "$missing names of the manifest are not installed"
  for font in "$top"/share/vellumor/res/fonts/*; do
    [ -L "$font" ] || { fail "$(basename "$font") is a copy, not a link"; continue; }
    target=$(readlink "$font")
    case $target in
      /*) resolved=$target ;;
      *) resolved=$(realpath -m "$prefix/share/vellumor/res/fonts/$target") ;;
    esac
    [ -f "$resolved" ] || fail "$(basename "$font") links to $target, which this system does not have"
  done
  grep -qx "Exec=vellumor" "$top/share/applications/vellumor.desktop" || fail "the menu entry does not run vellumor"
  grep -qx "Icon=vellumor" "$top/share/applications/vellumor.desktop" || fail "the menu entry has another icon"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$top/share/applications/vellumor.desktop" || fail "the menu entry is not valid"
  fi
}

# run_headless PROGRAM: the title through the installed host, without a window.
run_headless() {
  mkdir -p "$work/run" "$work/data"
  (cd "$work/run" && "$1" --headless --data-dir "$work/data" --script "$script") >"$work/run.log" 2>&1 ||
    fail "the installed game's script failed: $(tail -3 "$work/run.log")"
  grep -q '^  Title ' "$work/run/title.txt" 2>/dev/null || fail "the installed game did not show its title"
  grep -q 'image="menu/menu_bg.png" rect=(0,0,640,960)' "$work/run/title.txt" 2>/dev/null ||
    fail "the title's picture was not loaded from the installed content"
  [ "$(wc -c <"$work/run/title.png" 2>/dev/null || echo 0)" -gt 10000 ] || fail "no screenshot of the title"
}

case $mode in
  tree)
    cmake --install "$build" --prefix "$work/first" >"$work/install.log" 2>&1 ||
      { cat "$work/install.log"; fail "cmake --install failed"; exit 1; }
    # a tree moved after it was installed still finds its parts
    mv "$work/first" "$work/moved"
    check_tree "" "$work/moved"
    expect_cli "$work/moved/games/vellumor"
    expect_cli "$work/moved/games/vellumor-engine"
    run_headless "$work/moved/games/vellumor"
    ;;
  deb)
    cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
      { cat "$work/cpack.log"; fail "cpack failed"; exit 1; }
    deb=$(ls "$work"/pkg/vellumor_*.deb)
    dpkg-deb -f "$deb" Package Version Section Depends Recommends >"$work/fields"
    cat "$work/fields"
    grep -qx "Version: $version" "$work/fields" || fail "the package's version is not $version"
    grep -qx "Section: games" "$work/fields" || fail "the package is not in games"
    for dep in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 default-jre-headless \
               libmqtt-client-java fonts-liberation fonts-noto-cjk; do
      grep "^Depends:" "$work/fields" | grep -q "[ ,]$dep\b" || fail "the package does not depend on $dep"
    done
    grep -q "^Recommends:.*mosquitto" "$work/fields" || fail "the package does not recommend mosquitto"
    # no development packages, no files outside /usr, all owned by root
    grep "^Depends:" "$work/fields" | grep -q -- "-dev\b" && fail "the package depends on a development package"
    dpkg-deb -c "$deb" >"$work/contents"
    awk '$2 != "root/root" { print "FAIL: not owned by root: " $0; bad = 1 } END { exit bad }' "$work/contents" ||
      failures=$((failures + 1))
    awk '$6 !~ /^\.\/(usr\/.*)?$/ { print "FAIL: outside /usr: " $6; bad = 1 } END { exit bad }' "$work/contents" ||
      failures=$((failures + 1))
    grep -q "$build" "$work/contents" && fail "the package names the build folder"
    # lintian: no errors (the rest is shown)
    lintian --fail-on error "$deb" 2>&1 | grep -v "running with root privileges" | tee "$work/lintian"
    [ "$(grep -c '^E:' "$work/lintian")" -eq 0 ] || fail "lintian reports errors"
    # into an empty root: the package's own files, then run from there
    root=$work/root
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status"
    dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 ||
      { cat "$work/dpkg.log"; fail "dpkg could not install the package"; }
    dpkg --root="$root" -L vellumor >/dev/null 2>&1 || fail "dpkg does not list the installed package"
    check_tree "$root" /usr
    expect_cli "$root/usr/games/vellumor"
    expect_cli "$root/usr/games/vellumor-engine"
    run_headless "$root/usr/games/vellumor"
    ;;
  *) echo "usage: install_test.sh tree|deb BUILD_DIR SCRIPT VERSION" >&2; exit 2 ;;
esac
[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "install $mode: all checks passed"
