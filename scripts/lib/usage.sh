# Sourced by the scripts: with -h or --help as the first argument, prints the script's
# opening comment (its usage) and ends it before anything is installed or built.
#   . "$(dirname "$0")/lib/usage.sh"; usage_on_help "$0" "$@"
usage_on_help() {
    script=$1
    shift
    case "${1:-}" in
    -h | --help)
        sed -n '2,/^[^#]/{/^#/!d;s/^# \{0,1\}//;p}' "$script"
        exit 0
        ;;
    esac
}
