# Writes OUTPUT, a program that includes the headers listed in the file HEADERS and takes the type information of each
# class of ours with a virtual table in the compiler's class dumps under DUMPS. Templates are left out: a host
# instantiates those itself.
file(GLOB_RECURSE dumps ${DUMPS}/*.class)
set(classes)
foreach(dump IN LISTS dumps)
    file(STRINGS ${dump} lines REGEX "^Vtable for qz::")
    list(TRANSFORM lines REPLACE "^Vtable for " "")
    list(APPEND classes ${lines})
endforeach()
list(FILTER classes EXCLUDE REGEX "[<({]")
list(REMOVE_DUPLICATES classes)
list(SORT classes)
if(NOT classes)
    message(FATAL_ERROR "The class dumps under ${DUMPS} list no class of ours.")
endif()

file(READ ${HEADERS} headers)
list(TRANSFORM headers REPLACE ".+" "#include <\\0>" OUTPUT_VARIABLE includes)
list(TRANSFORM classes REPLACE ".+" "    &typeid(\\0)," OUTPUT_VARIABLE types)
list(JOIN includes "\n" includes)
list(JOIN types "\n" types)
file(WRITE ${OUTPUT} "${includes}

#include <cstdio>
#include <typeinfo>

int main()
{
    const std::type_info *types[] = {
${types}
    };
    std::printf(\"%zu polymorphic classes link.\\n\", std::size(types));
}
")
