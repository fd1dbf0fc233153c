# SPDX-License-Identifier: GPL-3.0-or-later
# Bash completion for mimecraft-cli.

_mimecraft_cli()
{
    local cur prev words cword
    _init_completion -s || return

    local commands="info extract build check animate thumbnail sound button strip make"
    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local command=${words[1]}
    case $prev in
        -C)
            _filedir -d
            return
            ;;
        --animation)
            _filedir gif
            return
            ;;
        --from)
            _filedir '@(gif|png|webp|mp4|m4v|mov|webm|mkv|avi)'
            return
            ;;
        --button)
            if [[ $command == make ]]; then
                _filedir '@(gif|png)'
            else
                _filedir gif
            fi
            return
            ;;
        --sound)
            if [[ $command == make ]]; then
                _filedir
            else
                _filedir wav
            fi
            return
            ;;
        --tag | --width | --red | --green | --blue | --loop-to | --sound-frame | --jobs | -s | --size | \
            --start | --length | --duration | --max-bytes | --frames | --every | --height)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        local options="--help"
        case $command in
            extract) options+=" -C" ;;
            build) options+=" --tag --width --animation --button --sound --loop --reverse
                --transparent --one-time --red --green --blue --loop-to --sound-frame --force" ;;
            check) options+=" --json --jobs" ;;
            animate) options+=" --force" ;;
            thumbnail) options+=" --size" ;;
            sound) options+=" --start --length --duration --max-bytes --force" ;;
            button) options+=" --force" ;;
            make) options+=" --tag --from --button --sound --frames --every --height --start --length
                --duration --timed --no-sound
                --loop --reverse --transparent --one-time --red --green --blue --loop-to
                --sound-frame --force" ;;
            strip) options+=" --frames --every --height --max-bytes --no-fit --start --duration --timed
                --force" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi

    case $command in
        check) _filedir ;;
        build | make) _filedir vpa ;;
        sound | button)
            # The source first, then the file it becomes.
            local i files=0
            for ((i = 2; i < cword; i++)); do
                [[ ${words[i]} != -* && ${words[i - 1]} != --start && ${words[i - 1]} != --length &&
                    ${words[i - 1]} != --duration && ${words[i - 1]} != --max-bytes ]] && ((files++))
            done
            if ((files == 0)); then
                [[ $command == button ]] && _filedir '@(gif|png)' || _filedir
            elif [[ $command == button ]]; then
                _filedir gif
            else
                _filedir wav
            fi
            ;;
        strip)
            # The animation or clip first, then the strip it becomes.
            local i files=0
            for ((i = 2; i < cword; i++)); do
                [[ ${words[i]} != -* && ${words[i - 1]} != --frames && ${words[i - 1]} != --every &&
                    ${words[i - 1]} != --height && ${words[i - 1]} != --max-bytes &&
                    ${words[i - 1]} != --start && ${words[i - 1]} != --duration ]] && ((files++))
            done
            if ((files == 0)); then
                _filedir '@(gif|png|webp|mp4|m4v|mov|webm|mkv|avi)'
            else
                _filedir gif
            fi
            ;;
        animate | thumbnail)
            # The gesture first, then the picture it becomes.
            local i files=0
            for ((i = 2; i < cword; i++)); do
                [[ ${words[i]} != -* && ${words[i - 1]} != -s && ${words[i - 1]} != --size ]] &&
                    ((files++))
            done
            if ((files == 0)); then
                _filedir vpa
            elif [[ $command == animate ]]; then
                _filedir gif
            else
                _filedir png
            fi
            ;;
        *) _filedir vpa ;;
    esac
} &&
    complete -F _mimecraft_cli mimecraft-cli
