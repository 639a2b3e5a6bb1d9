# Sourced by the cross-build scripts: where their caches lie, which toolchain they build with,
# and Debian's sources of the packages they build.
#
# Sets root (the cache root: $1 of the script, else $XDG_CACHE_HOME/kanbelogen or
# ~/.cache/kanbelogen), jobs, and toolchain_id (MinGW-w64's compiler and runtime versions, part of
# every cache key).

root=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/kanbelogen}
jobs=${JOBS:-$(nproc)}
toolchain_id="mingw-w64-x86_64-gcc$(x86_64-w64-mingw32-g++-posix -dumpfullversion | tr -d '\n')-crt$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)"

# upstream_of VERSION: a Debian version's upstream part (7.1+dfsg-3: 7.1).
upstream_of() {
  upstream=${1%%+*}
  echo "${upstream%%-*}"
}

# debian_source PACKAGE VERSION: the folder Debian's source of PACKAGE VERSION unpacks into, under
# $root/debian-sources, fetched and unpacked first when it is not there.
debian_source() {
  folder="$root/debian-sources/$1"
  found=$(find "$folder" -mindepth 1 -maxdepth 1 -type d -name "$1-$(upstream_of "$2")*" 2>/dev/null | head -n 1)
  if [ -z "$found" ]; then
    rm -rf "$folder"
    "$here/debian_source.sh" "$root/apt-sources" "$folder" "$1=$2" >&2
    found=$(find "$folder" -mindepth 1 -maxdepth 1 -type d -name "$1-$(upstream_of "$2")*" | head -n 1)
  fi
  [ -n "$found" ] || { echo "no source of $1 $2" >&2; return 1; }
  echo "$found"
}
