#!/bin/sh
# Fetches and unpacks a Debian source package into a folder, without changing the machine's apt
# configuration: the deb-src entries are derived from the machine's own apt sources (the same
# archives, suites and components, for the machine's release) and kept, with their indices, in
# a state folder of their own.
#
#   debian_source.sh STATE_DIR DEST_DIR PACKAGE[=VERSION]
#
# DEST_DIR receives the unpacked source tree (and the archives it came from). Needs apt and
# dpkg-dev (dpkg-source).
set -eu

state=$1
dest=$2
package=$3

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || { echo "debian_source.sh: no VERSION_CODENAME in /etc/os-release" >&2; exit 1; }

mkdir -p "$state/sources.list.d" "$state/lists/partial" "$state/cache/archives/partial" "$dest"
sources="$state/sources.list.d/debian-src.sources"
: > "$sources.new"

# deb822 files: every stanza of Types "deb" for this release becomes the same stanza with
# Types "deb-src".
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  awk -v codename="$codename" '
    function flush() {
      if (stanza != "" && isdeb && hassuite) print stanza "\n"
      stanza = ""; isdeb = 0; hassuite = 0
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^Types:/ { if ($0 ~ /(^|[ \t])deb([ \t]|$)/) isdeb = 1; stanza = stanza "Types: deb-src\n"; next }
    /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == codename || index($i, codename "-") == 1) hassuite = 1 }
    { stanza = stanza $0 "\n" }
    END { flush() }
  ' "$file" >> "$sources.new"
done
# One-line files: "deb URI SUITE COMPONENTS..." for this release becomes "deb-src ...".
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  awk -v codename="$codename" '
    $1 == "deb" {
      suite = ($2 ~ /^\[/) ? $4 : $3
      if (suite == codename || index(suite, codename "-") == 1) { $1 = "deb-src"; print }
    }
  ' "$file" >> "$state/sources.list.d/debian-src.list.new"
done
if [ -f "$state/sources.list.d/debian-src.list.new" ]; then
  mv "$state/sources.list.d/debian-src.list.new" "$state/sources.list.d/debian-src.list"
fi
mv "$sources.new" "$sources"
if [ ! -s "$sources" ] && [ ! -s "$state/sources.list.d/debian-src.list" ]; then
  echo "debian_source.sh: no apt source of the release $codename to derive a deb-src entry from" >&2
  exit 1
fi

set -- -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$state/sources.list.d" \
  -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache" \
  -o "Dir::State::status=/var/lib/dpkg/status"
# The indices are fetched once a day at most.
stamp="$state/lists/.updated"
if [ -z "$(find "$stamp" -mmin -1440 2>/dev/null)" ]; then
  apt-get "$@" update
  touch "$stamp"
fi
cd "$dest"
apt-get "$@" source "$package"
