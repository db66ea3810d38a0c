#!/usr/bin/env bash
# Installs a build of QuorinXDE into a fresh prefix and checks what was installed: exactly the
# listed headers, each of which compiles alone, the libraries and the program. Then builds the
# consumer project beside this script against that prefix alone and runs it on the sample.
# usage: check_package.sh BUILD_DIR SOURCE_DIR
# CXX, when set, is the compiler of the consumer.
set -euo pipefail
shopt -s nullglob

fail()
{
  echo "check_package: FAIL: $*" >&2
  exit 1
}

step()
{
  echo "check_package: $*"
}

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SOURCE_DIR" >&2
  exit 2
fi
build_dir=$(cd "$1" 2>/dev/null && pwd -P) || fail "no build directory $1"
source_dir=$(cd "$2" 2>/dev/null && pwd -P) || fail "no source directory $2"
cache=$build_dir/CMakeCache.txt
[ -f "$cache" ] || fail "$build_dir is not a configured build directory"
command -v readelf >/dev/null || fail "readelf (binutils) is needed"

# The install layout and the sanitizers are those the build was configured with.
cache_value()
{
  sed -n "s/^$1:[A-Z]*=//p" "$cache"
}
libdir=$(cache_value CMAKE_INSTALL_LIBDIR)
includedir=$(cache_value CMAKE_INSTALL_INCLUDEDIR)
bindir=$(cache_value CMAKE_INSTALL_BINDIR)
build_type=$(cache_value CMAKE_BUILD_TYPE)
sanitize=$(cache_value QUORINXDE_SANITIZE)
libdir=${libdir:-lib}
includedir=${includedir:-include}
bindir=${bindir:-bin}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmakedir=$prefix/$libdir/cmake/QuorinXDE

# The installed program and consumer must find the libraries through their own run paths.
unset LD_LIBRARY_PATH

step "installing $build_dir into $prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

step "checking the installed headers"
headerdir=$prefix/$includedir/quorinxde
list=$build_dir/cmake/QuorinPublicHeaders.txt
[ -f "$list" ] || fail "the build wrote no list of public headers ($list)"
sort "$list" >"$work/listed.txt"
(cd "$headerdir" 2>/dev/null && find . -mindepth 1 | sed 's|^\./||' | sort) >"$work/installed.txt" \
  || fail "no header directory $includedir/quorinxde"
missing=$(comm -23 "$work/listed.txt" "$work/installed.txt")
[ -z "$missing" ] || fail "listed headers not installed: $(echo $missing)"
extra=$(comm -13 "$work/listed.txt" "$work/installed.txt")
[ -z "$extra" ] || fail "installed but not listed: $(echo $extra)"
# The public folders hold public headers alone: one left off the list is a forgotten one.
for header in "$source_dir"/include/*.hxx "$source_dir"/src/core/*.hxx "$source_dir"/src/exchange/*.hxx; do
  grep -qxF "${header##*/}" "$work/listed.txt" || fail "${header##*/} is in a public folder but not in the list"
done
for header in "$source_dir"/src/*/impl/*.hxx "$source_dir"/src/basexde/*.hxx "$source_dir"/src/modelxde/*.hxx; do
  [ ! -e "$headerdir/${header##*/}" ] || fail "private header ${header##*/} is installed"
done

step "checking the installed libraries and program"
run_path()
{
  readelf -d "$1" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p'
}
for lib in QuorinExchange QuorinXDE QuorinCore; do
  link=$prefix/$libdir/lib$lib.so
  [ -L "$link" ] || fail "lib$lib.so is not a link in $libdir"
  [ -f "$(readlink -f "$link")" ] || fail "lib$lib.so is a dangling link"
  soname=$(readelf -d "$link" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ -n "$soname" ] || fail "lib$lib.so has no SONAME"
  [ -L "$prefix/$libdir/$soname" ] || fail "the SONAME link $soname of lib$lib.so is not installed"
done
for lib in QuorinExchange QuorinXDE; do
  [[ "$(run_path "$prefix/$libdir/lib$lib.so")" == *"\$ORIGIN"* ]] \
    || fail "lib$lib.so does not look for the libraries it links beside itself"
done
program=$prefix/$bindir/quorinxde
[ -x "$program" ] || fail "the quorinxde program is not in $bindir"
for binary in "$prefix/$libdir"/libQuorin*.so "$program"; do
  case "$(run_path "$binary")" in
    *"$build_dir"*|*"$source_dir"*) fail "the run path of ${binary##*/} names the build tree" ;;
  esac
done

step "checking the CMake package"
for file in QuorinXDEConfig.cmake QuorinXDEConfigVersion.cmake QuorinXDETargets.cmake; do
  [ -f "$cmakedir/$file" ] || fail "$file is not in $libdir/cmake/QuorinXDE"
done
for tree in "$1" "$build_dir" "$2" "$source_dir"; do
  [[ "$tree" == /* ]] || continue
  if grep -rlF -- "$tree" "$cmakedir" >"$work/paths.txt"; then
    fail "installed CMake files name $tree: $(tr '\n' ' ' <"$work/paths.txt")"
  fi
done

step "running the installed quorinxde --help"
"$program" --help >"$work/help.txt" 2>&1 \
  || { cat "$work/help.txt" >&2; fail "the installed quorinxde --help failed"; }
grep -q '^usage: quorinxde' "$work/help.txt" || fail "the installed quorinxde --help printed no usage"

# The library guide's program that reads STEP, writes a GLB and walks the model, as a reader
# of the guide would copy it.
first_program=$work/first_program.cxx
awk '/^```cpp$/ { block = ""; inside = 1; next }
     inside && /^```$/ { if (block ~ /^\/\/ snippet: read-step-write-glb\n/) { printf "%s", block; found = 1 } inside = 0; next }
     inside { block = block $0 "\n" }
     END { exit found ? 0 : 1 }' "$source_dir/docs/library.md" >"$first_program" \
  || fail "docs/library.md has no snippet read-step-write-glb"

step "building the consumer project and the guide's first program against $prefix, and each installed header alone"
consumer_build=$work/consumer-build
configure_args=(-S "$source_dir/tests/package/consumer" -B "$consumer_build"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  -DQUORINXDE_HEADER_LIST="$work/installed.txt" -DQUORINXDE_FIRST_PROGRAM="$first_program"
  ${CXX:+-DCMAKE_CXX_COMPILER=$CXX})
# Instrumented libraries need the sanitizer runtimes in the program that loads them.
if [ -n "$sanitize" ]; then
  configure_args+=(-DCMAKE_CXX_FLAGS="-fsanitize=$sanitize" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitize")
fi
cmake "${configure_args[@]}" >"$work/configure.log" 2>&1 \
  || { cat "$work/configure.log" >&2; fail "configuring the consumer failed"; }
found=$(sed -n 's/^QuorinXDE_DIR:[A-Z]*=//p' "$consumer_build/CMakeCache.txt")
[ "$found" = "$cmakedir" ] || fail "the consumer found QuorinXDE in '$found', not in $cmakedir"
cmake --build "$consumer_build" --parallel 3 >"$work/build.log" 2>&1 \
  || { cat "$work/build.log" >&2; fail "building the consumer failed"; }

step "running the consumer"
"$consumer_build/consumer" "$source_dir/data/sample-assembly.step" >"$work/consumer.txt" 2>&1 \
  || { cat "$work/consumer.txt" >&2; fail "the consumer failed"; }
expected="step: roots=1 parts=18 bodies=18 layers=2"
[ "$(cat "$work/consumer.txt")" = "$expected" ] \
  || fail "the consumer printed '$(cat "$work/consumer.txt")', expected '$expected'"

step "running the guide's first program"
run=$work/run
mkdir -p "$run"
ln -s "$source_dir/data" "$run/data"
(cd "$run" && "$consumer_build/first_program") >"$work/first.txt" 2>&1 \
  || { cat "$work/first.txt" >&2; fail "the guide's first program failed"; }
expected="18 uses of parts; sample.glb written"
[ "$(cat "$work/first.txt")" = "$expected" ] \
  || fail "the guide's first program printed '$(cat "$work/first.txt")', expected '$expected'"
[ "$(head -c 4 "$run/sample.glb")" = "glTF" ] || fail "the guide's first program wrote no GLB"

step "OK"
