#!/usr/bin/env bash
# The static toolkits' cache as deps/static-occt.sh --check judges it: used only when it
# holds, for the installed Open CASCADE, exactly the archives recorded when they were built,
# in directories no other user can change. Each case plants a small cache and says whether
# it must be used.
#
# usage: tests/static_occt_cache.sh SOURCE_DIR
set -u
script=${1:?usage: static_occt_cache.sh SOURCE_DIR}/deps/static-occt.sh
version=$(dpkg-query -W -f='${source:Package} ${Version}' libocct-foundation-dev 2>/dev/null) || {
  echo "Open CASCADE's packages are not installed"; exit 77; }
scratch=$(mktemp -d) || exit 1
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
failed=0

# A cache as the script leaves it: the version, the archives, their hashes.
plant() { # DIR
  mkdir -p "$1/lib"
  printf 'archive one' > "$1/lib/libTKernel.a"
  printf 'archive two' > "$1/lib/libTKMath.a"
  (cd "$1/lib" && sha256sum -- *.a) > "$1/lib.sha256"
  echo "$version" > "$1/version"
}

expect() { # WHAT STATUS DIR: 0 when the cache must be used, 1 when not
  local got
  bash "$script" --check "$3" 2> "$scratch/error"
  got=$?
  if [ "$got" != "$2" ]; then
    echo "FAILED $1: --check gave $got, not $2: $(cat "$scratch/error")"; failed=1
  else
    echo "ok $1"
  fi
}

case_dir() { mkdir -m 0700 "$scratch/$1" && echo "$scratch/$1/occt-static"; }

d=$(case_dir valid); plant "$d"; expect "as built" 0 "$d"
d=$(case_dir version-only); mkdir -p "$d/lib"; printf 'planted' > "$d/lib/libTKernel.a"; echo "$version" > "$d/version"
expect "a version planted beside archives never recorded" 1 "$d"
d=$(case_dir changed); plant "$d"; printf 'changed' > "$d/lib/libTKMath.a"; expect "an archive changed since" 1 "$d"
d=$(case_dir extra); plant "$d"; printf 'extra' > "$d/lib/libTKextra.a"; expect "an archive added since" 1 "$d"
d=$(case_dir missing); plant "$d"; rm "$d/lib/libTKMath.a"; expect "an archive removed since" 1 "$d"
d=$(case_dir old); plant "$d"; echo "opencascade 0.0" > "$d/version"; expect "another version" 1 "$d"
d=$(case_dir link); plant "$scratch/link/real"; ln -s "$scratch/link/real" "$d"; expect "a symbolic link to a cache" 1 "$d"
d=$(case_dir open); plant "$d"; chmod 0777 "$d"; expect "a cache others may write" 1 "$d"
d=$(case_dir base); plant "$d"; chmod 0770 "$scratch/base"; expect "in a directory others may write" 1 "$d"
mkdir -m 0700 "$scratch/parent"; mkdir -m 0777 "$scratch/parent/open"; mkdir -m 0700 "$scratch/parent/open/base"
d=$scratch/parent/open/base/occt-static; plant "$d"; expect "below a directory others may change" 1 "$d"
mkdir -m 1777 "$scratch/sticky"; mkdir -m 0700 "$scratch/sticky/base"
d=$scratch/sticky/base/occt-static; plant "$d"; expect "below a sticky directory" 0 "$d"
if [ "$(id -u)" = 0 ]; then
  d=$(case_dir foreign); plant "$d"; chown -R 65534 "$d"; expect "another user's cache" 1 "$d"
fi
exit $failed
