# protoc writes our export macro into HEADER but has no way to include its definition.
file(READ ${HEADER} text)
file(WRITE ${HEADER} "#include <outside/wireform/Export.h>\n${text}")
