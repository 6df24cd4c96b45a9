# Writes OUTPUT, a program that includes the headers listed in the file HEADERS and takes the type information of each
# class of ours with a virtual table in the compiler's class dumps under DUMPS, and CLASSES, the list of every class of
# ours that the dumps name. Templates are left out: a host instantiates those itself.
file(READ ${HEADERS} headers)
set(dumps)
foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER ${header} name)
    file(GLOB dump ${DUMPS}/alone/${name}.cpp*.class)
    if(NOT dump)
        message(FATAL_ERROR "The compiler left no class dump for ${header}.")
    endif()
    list(APPEND dumps ${dump})
endforeach()

set(polymorphic)
set(classes)
foreach(dump IN LISTS dumps)
    file(STRINGS ${dump} lines REGEX "^(Vtable for|Class) qz::")
    foreach(line IN LISTS lines)
        if(line MATCHES "^Vtable for (.+)$")
            list(APPEND polymorphic ${CMAKE_MATCH_1})
        elseif(line MATCHES "^Class (.+)$")
            list(APPEND classes ${CMAKE_MATCH_1})
        endif()
    endforeach()
endforeach()
foreach(list IN ITEMS polymorphic classes)
    list(FILTER ${list} EXCLUDE REGEX "[<({]")
    list(REMOVE_DUPLICATES ${list})
    list(SORT ${list})
endforeach()
if(NOT polymorphic)
    message(FATAL_ERROR "The class dumps under ${DUMPS} list no class of ours.")
endif()
list(JOIN classes "\n" lines)
file(WRITE ${CLASSES} "${lines}\n")

list(TRANSFORM headers REPLACE ".+" "#include <\\0>" OUTPUT_VARIABLE includes)
list(TRANSFORM polymorphic REPLACE ".+" "    &typeid(\\0)," OUTPUT_VARIABLE types)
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
