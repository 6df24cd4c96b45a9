# awk -f UndefinedTypes.awk <installed header>...
#
# Prints each line of those headers that a host sees and that names a class of ours which one of them forward-declares
# and none of them defines. Such a member cannot be used from the package: its type comes from no header a host has.
#
# What a host sees is a declaration at namespace scope, a public or protected member of a class (and of the classes
# nested in it, as far as each is visible), and every Q_PROPERTY. It relies on clang-format's layout: a class's access
# labels stand at the indentation of its head and its closing brace, and namespaces are not indented.

function reset() {
    depth = 0
    namespace = ""
}

function visible(    i) {
    for (i = 1; i <= depth; ++i)
        if (access[i] == "private")
            return 0
    return 1
}

FNR == 1 { reset() }

{
    line = $0
    sub(/\/\/.*/, "", line)
    match(line, /^ */)
    indent = RLENGTH
}

line ~ /^[[:space:]]*$/ || line ~ /^ *\*/ || line ~ /^ *#/ { next }

# Namespaces.
line ~ /^namespace [A-Za-z_:]+ \{/ {
    namespace = line
    sub(/^namespace /, "", namespace)
    sub(/ .*/, "", namespace)
    next
}
$0 ~ /^\} *\/\/ *namespace/ { namespace = ""; next }

# What the headers define, in any scope.
match(line, /^ *(template<[^>]*> *)?(class|struct|union) +([A-Z][A-Z0-9_]*_EXPORT +)?[A-Za-z_][A-Za-z0-9_]*( final)? *(:.*|\{.*)?$/) {
    name = line
    sub(/^ *(template<[^>]*> *)?(class|struct|union) +([A-Z][A-Z0-9_]*_EXPORT +)?/, "", name)
    sub(/[^A-Za-z0-9_].*/, "", name)
    defined[name] = 1
    if (visible() && line ~ /:/)
        seen[++seenCount] = FILENAME ":" FNR ":" $0
    # A body on the same line ends there too.
    if (line ~ /\{.*\} *; *$/)
        next
    ++depth
    indentOf[depth] = indent
    access[depth] = line ~ /^ *(template<[^>]*> *)?struct / ? "public" : "private"
    next
}
match(line, /^ *enum( class| struct)? +[A-Za-z_][A-Za-z0-9_]*/) {
    name = substr(line, RSTART, RLENGTH)
    sub(/.* /, "", name)
    defined[name] = 1
}
match(line, /using +[A-Za-z_][A-Za-z0-9_]* *=/) {
    name = substr(line, RSTART, RLENGTH)
    sub(/^using +/, "", name)
    sub(/ *=$/, "", name)
    defined[name] = 1
}

# What they only declare, in our namespaces and outside any class.
depth == 0 && namespace ~ /^qz(::|$)/ && match(line, /^(template<[^>]*> *)?(class|struct) +[A-Za-z_][A-Za-z0-9_]*;/) {
    name = line
    sub(/^(template<[^>]*> *)?(class|struct) +/, "", name)
    sub(/;.*/, "", name)
    declared[name] = FILENAME
    next
}

# The ends of classes and their access labels.
depth > 0 && indent == indentOf[depth] && line ~ /^ *\};/ { --depth; next }
depth > 0 && indent == indentOf[depth] && match(line, /^ *(public|protected|private)( Q_SLOTS)?:/) {
    label = line
    sub(/^ */, "", label)
    sub(/[ :].*/, "", label)
    access[depth] = label
    next
}
depth > 0 && indent == indentOf[depth] && line ~ /^ *Q_SIGNALS:/ { access[depth] = "public"; next }

line ~ /^ *friend / { next }
line ~ /^ *Q_PROPERTY\(/ || visible() { seen[++seenCount] = FILENAME ":" FNR ":" $0 }

END {
    for (name in declared)
        if (!(name in defined))
            undefined[name] = 1
    for (i = 1; i <= seenCount; ++i) {
        text = seen[i]
        sub(/^[^:]*:[0-9]+:/, "", text)
        sub(/\/\/.*/, "", text)
        for (name in undefined)
            if (match(text, "(^|[^A-Za-z0-9_])" name "([^A-Za-z0-9_]|$)")) {
                print seen[i]
                break
            }
    }
}
