# Debian packages the guest is built from, each downloaded once into the cache with apt-get
# download and unpacked with dpkg -x: nothing is installed on the host, and nothing from them
# runs there.

# The peers' programs, at their Debian paths: ioport's inb, inw, inl, outb, outw, outl and
# lm-sensors' isadump and isaset. The guest tests compare trevolo-io with them on its real ports.
peers_packages="ioport lm-sensors"
peers_programs="usr/bin/inb usr/bin/inw usr/bin/inl usr/bin/outb usr/bin/outw usr/bin/outl
  usr/sbin/isadump usr/sbin/isaset"

# deb_fetch <cache-dir> <package>: prints the path of the package's .deb, fetched when missing
# (offline, the one fetched earlier serves).
deb_fetch() {
  local cache=$1 pkg=$2 deb
  deb=$(ls "$cache/${pkg}_"*.deb 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$deb" ]; then
    echo "qemu: downloading $pkg into $cache" >&2
    (cd "$cache" && apt-get -q -o APT::Sandbox::User=root download "$pkg") >&2 || return 1
    deb=$(ls "$cache/${pkg}_"*.deb | sort -V | tail -n 1)
  fi
  echo "$deb"
}

# peers_fetch <cache-dir>: prints the directory holding the peers' programs under usr/
peers_fetch() {
  local cache=$1 dir=$1/peers lock
  mkdir -p "$cache"
  exec {lock}>"$cache/.lock"
  flock "$lock"
  if [ ! -f "$dir/ready" ]; then
    peers_unpack "$cache" "$dir" >&2 || { exec {lock}>&-; return 1; }
  fi
  exec {lock}>&-
  echo "$dir"
}

peers_unpack() {
  local cache=$1 dir=$2 tree pkg deb file
  tree=$(mktemp -d "$cache/unpack.XXXXXX")
  for pkg in $peers_packages; do
    deb=$(deb_fetch "$cache" "$pkg") && dpkg -x "$deb" "$tree" || { rm -rf "$tree"; return 1; }
  done
  rm -rf "$dir"
  for file in $peers_programs; do
    [ -f "$tree/$file" ] || { echo "qemu: $file missing from $peers_packages" >&2; rm -rf "$tree"; return 1; }
    install -D -m 755 "$tree/$file" "$dir/$file"
  done
  rm -rf "$tree"
  touch "$dir/ready"
}
