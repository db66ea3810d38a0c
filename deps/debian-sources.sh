#!/usr/bin/env bash
# Prints the source-package lines (deb-src, one-line format) of the Debian archive that this
# machine installs its packages from, for one release: its configured `deb` and `deb-src`
# entries of that release's suites (SUITE, SUITE-updates, SUITE-security) and main component,
# each with the keyring it names, or Debian's archive keyring when it names none. Other
# repositories, and other releases, are left out. Fails when no entry of the release is
# configured.
#
# usage: deps/debian-sources.sh SUITE        (APT_SOURCES: the directory to read, /etc/apt)
set -euo pipefail

suite=${1:?usage: deps/debian-sources.sh SUITE}
etc=${APT_SOURCES:-/etc/apt}
default_keyring=/usr/share/keyrings/debian-archive-keyring.gpg

# One line per configured entry: TYPES|URI|SUITE|COMPONENTS|KEYRING, from either format.
entries() {
  local file
  for file in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -e 's/#.*//' "$file" | awk '
      $1 == "deb" || $1 == "deb-src" {
        type = $1; options = ""; i = 2
        if ($2 ~ /^\[/) { while (i <= NF) { options = options " " $i; if ($i ~ /\]$/) break; i++ }; i++ }
        key = ""
        if (match(options, /signed-by=[^] ]+/)) key = substr(options, RSTART + 10, RLENGTH - 10)
        uri = $i; dist = $(i + 1); comps = ""
        for (j = i + 2; j <= NF; j++) comps = comps " " $j
        print type "|" uri "|" dist "|" comps " |" key
      }'
  done
  for file in "$etc"/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk '
      function flush() {
        if (types != "" && enabled != "no") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (a = 1; a <= n; a++) for (b = 1; b <= m; b++)
            print types "|" u[a] "|" s[b] "|" comps " |" key
        }
        types = uris = suites = comps = key = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^[ \t]+/, "")
        if (field == "types") types = $0
        else if (field == "uris") uris = $0
        else if (field == "suites") suites = $0
        else if (field == "components") comps = " " $0
        else if (field == "signed-by") key = $0
        else if (field == "enabled") enabled = tolower($0)
      }
      END { flush() }' "$file"
  done
}

found=
while IFS='|' read -r types uri dist comps key; do
  case " $types " in *" deb "* | *" deb-src "*) ;; *) continue ;; esac
  case "$dist" in "$suite" | "$suite-updates" | "$suite-security") ;; *) continue ;; esac
  case "$comps" in *" main "*) ;; *) continue ;; esac
  # A keyring given inline (an armoured key in the entry itself) is not a path apt can take
  # back from one line; Debian's own keyring signs Debian's archive.
  case "$key" in /*) ;; *) key=$default_keyring ;; esac
  line="deb-src [signed-by=$key] $uri $dist main"
  case "$found" in *"$line"*) continue ;; esac
  found="$found$line"$'\n'
done < <(entries)

if [ -z "$found" ]; then
  echo "debian-sources: no Debian archive of $suite (its main component) is configured in $etc" >&2
  exit 1
fi
printf '%s' "$found"
