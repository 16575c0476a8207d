# Fetches Debian's stock kernel package once into the cache (deb_fetch, in debs.sh) and unpacks
# what the guest needs: the kernel image and the parallel port modules (decompressed: busybox
# insmod takes plain .ko).

# kernel_fetch <cache-dir>: prints the directory holding vmlinuz and modules/*.ko
kernel_fetch() {
  local cache=$1 pkg dir lock
  pkg=$(kernel_package) || pkg=$(kernel_cached "$cache") || {
    echo "qemu: cannot name the kernel package (apt-cache depends linux-image-amd64 failed)" >&2
    return 1
  }
  dir=$cache/$pkg
  mkdir -p "$cache"
  # Two harness runs (two build trees) may share the cache: one fills it, the other waits.
  exec {lock}>"$cache/.lock"
  flock "$lock"
  if [ ! -f "$dir/ready" ]; then
    kernel_unpack "$cache" "$pkg" "$dir" >&2 || { exec {lock}>&-; return 1; }
  fi
  exec {lock}>&-
  echo "$dir"
}

kernel_package() {
  apt-cache depends linux-image-amd64 2>/dev/null |
    sed -n 's/^ *Depends: \(linux-image-[0-9][^ ]*\)$/\1/p' | head -n 1 | grep .
}

# Offline, any kernel unpacked earlier will do.
kernel_cached() {
  local ready
  ready=$(ls -d "$1"/linux-image-*/ready 2>/dev/null | sort -V | tail -n 1) || return 1
  [ -n "$ready" ] && basename "$(dirname "$ready")"
}

kernel_unpack() {
  local cache=$1 pkg=$2 dir=$3 deb tree
  mkdir -p "$cache"
  deb=$(deb_fetch "$cache" "$pkg") || return 1
  tree=$(mktemp -d "$cache/unpack.XXXXXX")
  dpkg -x "$deb" "$tree" || { rm -rf "$tree"; return 1; }
  rm -rf "$dir" && mkdir -p "$dir/modules"
  cp "$tree"/boot/vmlinuz-* "$dir/vmlinuz"
  kernel_modules "$tree" "$dir/modules" || { rm -rf "$tree"; return 1; }
  rm -rf "$tree"
  touch "$dir/ready"
}

kernel_modules() {
  local tree=$1 out=$2 name file
  for name in parport parport_pc; do
    file=$(find "$tree/lib/modules" -name "$name.ko*" -path '*/drivers/parport/*' | head -n 1)
    [ -n "$file" ] || { echo "qemu: $name module missing from the kernel package" >&2; return 1; }
    case $file in
      *.ko.xz)  xz -dc "$file" >"$out/$name.ko" ;;
      *.ko.zst) zstd -qdc "$file" >"$out/$name.ko" ;;
      *.ko.gz)  gzip -dc "$file" >"$out/$name.ko" ;;
      *)        cp "$file" "$out/$name.ko" ;;
    esac || return 1
  done
}
