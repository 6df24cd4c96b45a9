#pragma once

#include <showcase/Slide.h>

namespace qz::showcase {

namespace stored {
class Slide;
} // namespace stored

stored::Slide toMessage(const Slide::Contents &contents);
/// Throws ProtobufSerializableError.
Slide::Contents fromMessage(const stored::Slide &message);

} // namespace qz::showcase
