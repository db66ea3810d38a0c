#!/usr/bin/env bash
# Builds static archives of the Open CASCADE toolkits that the program quorinxde-run links,
# from Debian's source package of the installed Open CASCADE, into DIR/lib, once per version.
#
# Debian links its shared toolkits with -z now: a program linked with them resolves about
# 115,000 symbols in 78 libraries before its main(), about 100 ms on every start. Linked
# with these archives, it resolves none of Open CASCADE's.
#
# apt fetches the source package from the Debian archive this machine installs its packages
# from (deps/debian-sources.sh), with a source list of its own, and checks it against the
# archive's signed index (the keyring the machine's sources name); dpkg-source checks it
# again and applies Debian's patches. The toolkits are configured as Debian configures them
# (its patches, options and optimisation, exceptions kept) but static, without debugging
# information, and without Draw, OpenGL and FreeImage, which the program does not use.
#
# The archives' hashes are recorded beside them and checked each time, and DIR is used only
# where no other user can change it (check_location below).
#
# usage: deps/static-occt.sh DIR          (JOBS: parallel compilations, default nproc)
#        deps/static-occt.sh --check DIR  succeeds when DIR holds them for the installed version
set -euo pipefail

check=
if [ "${1:-}" = --check ]; then check=1; shift; fi
dir=${1:?usage: deps/static-occt.sh [--check] DIR}
case "$dir" in /*) ;; *) dir=$PWD/$dir ;; esac
dir=${dir%/}
base=$(dirname "$dir")
package=libocct-foundation-dev
version=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null) || version=
source=$(dpkg-query -W -f='${source:Package}' "$package" 2>/dev/null) || source=
me=$(id -u)

# What the program is linked with is trusted as the library trusts its private directories:
# DIR and every directory above it are no symbolic links; DIR and the directory it is in are
# the user's, and no one else may write them; the directories above are the user's or
# root's, and no one else may write them unless they are sticky (no one else can then
# rename or remove what is not theirs).
refuse() { echo "static-occt: $1: not using it for the static toolkits" >&2; exit 1; }
check_directory() { # PATH OWN: OWN when it must be the user's alone
  local owner mode kind
  read -r owner mode kind < <(stat -c '%u %a %F' -- "$1") || refuse "$1 cannot be looked at"
  [ "$kind" = directory ] || refuse "$1 is no directory (a $kind)"
  if [ "$2" = own ]; then
    [ "$owner" = "$me" ] || refuse "$1 belongs to another user"
    [ $((8#$mode & 8#022)) -eq 0 ] || refuse "$1 may be written by others (mode $mode)"
  else
    [ "$owner" = "$me" ] || [ "$owner" = 0 ] || refuse "$1 belongs to another user"
    [ $((8#$mode & 8#022)) -eq 0 ] || [ $((8#$mode & 8#1000)) -ne 0 ] || refuse "$1 may be changed by others (mode $mode)"
  fi
}
check_location() {
  local path=
  local part
  IFS=/ read -r -a parts <<< "${base#/}"
  check_directory / shared
  for part in "${parts[@]}"; do
    path=$path/$part
    [ -e "$path" ] || [ -L "$path" ] || return 0
    if [ "$path" = "$base" ]; then check_directory "$path" own; else check_directory "$path" shared; fi
  done
  if [ -e "$dir" ] || [ -L "$dir" ]; then check_directory "$dir" own; fi
}

# Built for the installed version, and every archive in DIR/lib, and only those, as
# recorded when they were built.
built() {
  [ -n "$version" ] && [ "$(cat "$dir/version" 2>/dev/null)" = "$source $version" ] || return 1
  [ -f "$dir/lib.sha256" ] && [ ! -L "$dir/lib.sha256" ] || return 1
  [ "$(cd "$dir/lib" 2>/dev/null && ls -A)" = "$(sed 's/^[0-9a-f]*  //' "$dir/lib.sha256" | sort)" ] || return 1
  (cd "$dir/lib" && sha256sum --check --quiet --strict "$dir/lib.sha256" > /dev/null 2>&1)
}

check_location
if [ -n "$check" ]; then built; exit; fi
[ -n "$version" ] || { echo "static-occt: $package is not installed" >&2; exit 1; }
work=
trap 'status=$?; [ -z "$work" ] || rm -rf "$work"
      [ $status -eq 0 ] || echo "static-occt: failed; make STATIC_OCCT= ... links the program with the shared toolkits instead" >&2' EXIT
jobs=${JOBS:-$(nproc)}
built && exit 0
# Builds started side by side (several build trees configured at once) wait for the first,
# on a lock of the directory DIR is in, opened to read: no file is made or followed for it.
mkdir -p -m 0700 "$base"
check_location
exec 9< "$base"
flock 9
built && exit 0

# The toolkits the program links, as cmake/QuorinToolkits.cmake names them for this version
# (its upstream part: no epoch, no Debian revision), and all they depend on.
upstream=${version#*:}
upstream=${upstream%%[+~-]*}
roots=$(cmake -DOpenCASCADE_VERSION="$upstream" -DQUORIN_PRINT_PROGRAM_TOOLKITS=ON \
              -P "$(dirname "$0")/../cmake/QuorinToolkits.cmake")
[ -n "$roots" ] || { echo "static-occt: cmake/QuorinToolkits.cmake named no toolkits" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quorinxde-occt.XXXXXX")
echo "building static Open CASCADE $version into $dir (once; about 10 minutes)"

. /etc/os-release
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$work/src"
"$(dirname "$0")/debian-sources.sh" "$VERSION_CODENAME" > "$apt_dir/sources.list"
# As root, apt downloads as its own unprivileged user: the places it downloads to are that
# user's, the way to them open to it.
if [ "$me" = 0 ] && id -u _apt > /dev/null 2>&1; then
  chmod 0755 "$work" "$apt_dir" "$apt_dir/lists" "$apt_dir/cache" "$apt_dir/cache/archives"
  chown _apt "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/src"
fi
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o Debug::NoLocking=1 -qq)
apt-get "${apt_options[@]}" update
(cd "$work/src" && apt-get "${apt_options[@]}" source "$source=$version" > /dev/null)
tree=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d | head -n 1)

closure() {
  local todo=" $* " seen=" " name
  while [ -n "${todo// /}" ]; do
    set -- $todo; name=$1; shift; todo=" $* "
    case "$seen" in *" $name "*) continue ;; esac
    seen="$seen$name "
    if [ -f "$tree/src/$name/EXTERNLIB" ]; then
      todo="$todo $(grep -E '^TK' "$tree/src/$name/EXTERNLIB" | tr '\n' ' ')"
    fi
  done
  echo $seen
}
toolkits=$(closure $roots)

build=$work/build
cmake -S "$tree" -B "$build" -Wno-dev > "$work/configure.log" 2>&1 \
  -DBUILD_LIBRARY_TYPE=Static -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_RELEASE_DISABLE_EXCEPTIONS=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="-fstack-protector-strong -D_FORTIFY_SOURCE=2" \
  -DCMAKE_C_FLAGS="-fstack-protector-strong -D_FORTIFY_SOURCE=2" \
  -DUSE_RAPIDJSON=ON -DUSE_TBB=ON -DUSE_VTK=OFF -DUSE_FREEIMAGE=OFF -DUSE_OPENGL=OFF \
  -DUSE_TK=OFF -DUSE_TCL=OFF -DBUILD_MODULE_Draw=OFF -DBUILD_DOC_Overview=OFF \
  || { cat "$work/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target $toolkits > "$work/build.log" 2>&1 \
  || { tail -n 50 "$work/build.log"; exit 1; }

# Filled beside DIR and renamed to it once complete, so that an interrupted build leaves no
# DIR that looks built.
partial=$dir.partial
rm -rf "$partial"
mkdir -p "$partial/lib"
for name in $toolkits; do
  find "$build" -name "lib$name.a" -exec cp {} "$partial/lib/" \;
  [ -f "$partial/lib/lib$name.a" ] || { echo "static-occt: lib$name.a was not built" >&2; exit 1; }
done
(cd "$partial/lib" && sha256sum -- *.a) > "$partial/lib.sha256"
echo "$source $version" > "$partial/version"
rm -rf "$dir"
mv "$partial" "$dir"
echo "static Open CASCADE $version is in $dir"
