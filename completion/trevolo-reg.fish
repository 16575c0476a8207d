# fish completion for trevolo-reg
set -l commands query add delete export
complete -c trevolo-reg -f
complete -c trevolo-reg -n "not __fish_seen_subcommand_from $commands" -a query -d 'show a key'
complete -c trevolo-reg -n "not __fish_seen_subcommand_from $commands" -a add -d 'add a key or a value'
complete -c trevolo-reg -n "not __fish_seen_subcommand_from $commands" -a delete -d 'delete a key or a value'
complete -c trevolo-reg -n "not __fish_seen_subcommand_from $commands" -a export -d 'write REGEDIT4 text'
complete -c trevolo-reg -n "__fish_seen_subcommand_from $commands; and test (count (commandline -opc)) -eq 2" -a 'HKCR\\\\ HKCU\\\\ HKLM\\\\ HKEY_CLASSES_ROOT\\\\ HKEY_CURRENT_USER\\\\ HKEY_LOCAL_MACHINE\\\\'
complete -c trevolo-reg -n "__fish_seen_subcommand_from query add delete; and test (count (commandline -opc)) -gt 2" -a '/v /ve'
complete -c trevolo-reg -n "__fish_seen_subcommand_from query; and test (count (commandline -opc)) -gt 2" -a /s -d 'the subkeys too'
complete -c trevolo-reg -n "__fish_seen_subcommand_from add delete; and test (count (commandline -opc)) -gt 2" -a /f -d 'without asking'
complete -c trevolo-reg -n "__fish_seen_subcommand_from add; and test (count (commandline -opc)) -gt 2" -a '/t /d'
complete -c trevolo-reg -n "__fish_seen_subcommand_from add; and string match -qi -- /t (commandline -opc)[-1]" -a 'REG_SZ REG_EXPAND_SZ REG_MULTI_SZ REG_DWORD REG_BINARY REG_NONE'
complete -c trevolo-reg -n "not __fish_seen_subcommand_from $commands" -l help -d 'show the usage'
complete -c trevolo-reg -n "not __fish_seen_subcommand_from $commands" -l version -d 'show the version'
