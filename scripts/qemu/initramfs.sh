# Builds the guest's root file system and packs it as a newc cpio archive: busybox and its applet
# links, /dev/console, the kernel's parport modules, the guest programs with every shared library
# ldd names (at the same paths, so the build's RPATH still finds libtrevolo), the build installed
# as `cmake --install` puts it (under the build's own prefix), a root and a uid-1000 user, setcap,
# tmux with the terminal descriptions and a UTF-8 locale (a terminal the programs can draw on),
# Debian's ioport and lm-sensors programs (the peers the guest tests compare trevolo-io with),
# and the step scripts with one plan per boot listing the steps that run there.

# Programs copied from <build>/bin when present; the hardware tests and benchmarks are required.
# The programs are the ones the build lists (<build>/programs.list, one a line).
guest_required="hardware_tests hardware_bench oneshot_bench oneshot_trevolo oneshot_inb oneshot_devport
  oneshot_plain oneshot_empty oneshot_cxx_runtime"
# Besides them, when built: the command-line port tool and the helper that gives it a terminal.
guest_tools="trevolo-io tty_answer trevolo-portd broker_bench"

# initramfs_build <build-dir> <kernel-dir> <out-dir> <step-dir...>: prints the archive's path
initramfs_build() {
  local build=$1 kernel=$2 out=$3; shift 3
  local root=$out/rootfs
  rm -rf "$root" && mkdir -p "$root"/{bin,sbin,proc,sys,dev,tmp,lib/modules,trevolo/bin,steps}
  initramfs_busybox "$root" || return 1
  mknod -m 600 "$root/dev/console" c 5 1 || { echo "qemu: mknod needs root" >&2; return 1; }
  cp "$kernel"/modules/*.ko "$root/lib/modules/"
  initramfs_programs "$build" "$root" || return 1
  initramfs_install "$build" "$root" || return 1
  initramfs_tools "$root" || return 1
  initramfs_peers "$root" || return 1
  initramfs_steps "$root" "$@" || return 1
  cp -r "$here/guest/etc" "$root/"
  install -m 755 "$here/guest/init" "$root/init"
  install -m 755 "$here/guest/setup" "$here/guest/shell" "$root/trevolo/"
  (cd "$root" && find . | LC_ALL=C sort | busybox cpio -o -H newc) >"$out/initramfs.cpio" ||
    return 1
  echo "$out/initramfs.cpio"
}

initramfs_busybox() {
  local root=$1 applet bb
  bb=$(command -v busybox)
  case $(ldd "$bb" 2>&1) in *"not a dynamic"*) ;; *)
      echo "qemu: $bb is not static: apt-get install busybox-static" >&2
      return 1 ;;
  esac
  cp "$bb" "$root/bin/busybox"
  for applet in $(busybox --list); do
    [ -e "$root/bin/$applet" ] || ln -s busybox "$root/bin/$applet"
  done
}

initramfs_programs() {
  local build=$1 root=$2 name guest_optional
  guest_optional=$(cat "$build/programs.list" 2>/dev/null) || {
    echo "qemu: $build/programs.list missing: configure the build with CMake" >&2
    return 1
  }
  for name in $guest_required; do
    [ -x "$build/bin/$name" ] || {
      echo "qemu: $build/bin/$name missing: build with -DTREVOLO_TESTS=ON -DTREVOLO_BENCH=ON" \
        "(scripts/test sets them)" >&2
      return 1
    }
  done
  for name in $guest_required $guest_optional $guest_tools; do
    [ -x "$build/bin/$name" ] || continue
    initramfs_copy "$build/bin/$name" "$root/trevolo/bin/$name"
    initramfs_libraries "$build/bin/$name" "$root" || return 1
  done
}

# Debug information only makes the archive slow to load; the guest needs none of it.
initramfs_copy() {
  strip --strip-debug -o "$2" "$1" 2>/dev/null || cp "$1" "$2"
}

initramfs_libraries() {
  local program=$1 root=$2 lib
  if ldd "$program" | grep 'not found' >&2; then
    echo "qemu: $program needs libraries ldd cannot find" >&2
    return 1
  fi
  for lib in $(ldd "$program" | grep -o '/[^ ]*') $(initramfs_loaded_later "$program"); do
    initramfs_library "$lib" "$root"
  done
  initramfs_system_paths "$program" "$root"
}

# A privileged program loads what it loads later by the system's own path (/usr/lib/... on a
# merged /usr, where ldconfig names /lib/...): there too, as a link.
initramfs_system_paths() {
  local program=$1 root=$2 lib real
  for lib in $(initramfs_loaded_later "$program"); do
    real="$(readlink -f "$(dirname "$lib")")/$(basename "$lib")"
    [ -e "$root$real" ] && continue
    mkdir -p "$root$(dirname "$real")"
    ln -s "$lib" "$root$real"
  done
}

initramfs_library() {
  [ -e "$2$1" ] && return 0
  mkdir -p "$2$(dirname "$1")"
  initramfs_copy "$(readlink -f "$1")" "$2$1"
}

# initramfs_needed <program> <root>: the libraries and loader named in the program's ELF headers,
# for programs that must not be loaded on the host (ldd would map them).
initramfs_needed() {
  local program=$1 root=$2 soname lib
  for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
    lib=$(ldconfig -p | awk -v name="$soname" '$1 == name && /x86-64/ { print $NF; exit }')
    [ -n "$lib" ] || { echo "qemu: $program needs $soname, which this machine lacks" >&2; return 1; }
    initramfs_library "$lib" "$root"
  done
  lib=$(readelf -l "$program" | sed -n 's/.*program interpreter: \([^]]*\)\]$/\1/p')
  [ -z "$lib" ] || initramfs_library "$lib" "$root"
}

# The libraries a program loads only when it needs them (SQLite, when the registry is first
# used) are not in ldd's list: their sonames are in the program, and ldconfig knows their paths.
initramfs_loaded_later() {
  local soname
  for soname in $(grep -ao 'lib[A-Za-z0-9_+-]*\.so\.[0-9][0-9]*' "$1" | sort -u); do
    ldconfig -p | awk -v name="$soname" '$1 == name && /x86-64/ { print $NF; exit }'
  done
}

# Each step directory is copied whole (a step may keep data beside it) to /steps/<group>/.
initramfs_steps() {
  local root=$1 dir boot step; shift
  for dir in "$@"; do
    cp -r "$dir" "$root/steps/$(step_group "$dir")"
  done
  for boot in $(boots_names); do
    for step in $(steps_for "$boot" "$@"); do
      echo "/steps/$(step_group "$(dirname "$step")")/$(basename "$step")"
    done >"$root/steps/plan.$boot"
  done
}

# The build installed as a user installs it, into the guest's root: the programs under the
# build's configured prefix, with the RUNPATH the install gives them.
initramfs_install() {
  local build=$1 root=$2 prefix file
  DESTDIR=$root cmake --install "$build" >/dev/null || {
    echo "qemu: cmake --install $build failed" >&2
    return 1
  }
  prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
  for file in "$root$prefix"/bin/* "$root$prefix"/lib*/libtrevolo.so.*.*; do
    [ -f "$file" ] && [ ! -L "$file" ] && strip --strip-debug "$file"
  done
  # What the registry's SQLite module loads when the registry is first used (the maths library),
  # which no program's ldd names.
  for file in "$root$prefix"/lib*/trevolo/libtrevolo-sqlite.so "$root$prefix"/lib/*/trevolo/libtrevolo-sqlite.so; do
    [ -f "$file" ] || continue
    initramfs_libraries "$file" "$root" || return 1
  done
  echo "$prefix" >"$root/trevolo/prefix"
}

# setcap for the capability recipe; tmux as the terminal; what both need to run.
initramfs_tools() {
  local root=$1 tool path
  for tool in setcap getcap tmux; do
    path=$(command -v "$tool") || {
      echo "qemu: $tool missing: apt-get install libcap2-bin tmux" >&2
      return 1
    }
    initramfs_copy "$path" "$root/trevolo/bin/$tool"
    initramfs_libraries "$path" "$root" || return 1
  done
  mkdir -p "$root/lib" "$root/usr/lib/locale"
  cp -r /lib/terminfo "$root/lib/"
  cp -r /usr/lib/locale/C.utf8 "$root/usr/lib/locale/"
}

# Debian's ioport and lm-sensors programs at their Debian paths, unpacked from the packages
# (debs.sh): they touch ports, so they are never installed or run on the host.
initramfs_peers() {
  local root=$1 peers file
  peers=$(peers_fetch "$cache") || return 1
  for file in $peers_programs; do
    install -D -m 755 "$peers/$file" "$root/$file"
    initramfs_needed "$peers/$file" "$root" || return 1
  done
}
