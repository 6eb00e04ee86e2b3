# Sourced by scripts/sanitize.sh and scripts/fuzz.sh: configures a clang build in a folder of its own.
#   configure_clang_build ROOT BUILD FLAGS [CMAKE ARGUMENTS...]
# FLAGS go to the C and C++ compilers; ccache is used when it is installed. A folder already configured is kept.
configure_clang_build() {
  local root=$1 build=$2 flags=$3
  shift 3
  [ -f "$build/build.ninja" ] && return 0
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" >/dev/null
}
