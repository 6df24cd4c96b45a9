#pragma once

namespace qz {

/// A model type that maps to one message: `protoData()` writes it, and the static `fromProtoData()` reads it or
/// throws ProtobufSerializableError.
template<typename Model>
concept ProtobufSerializable = requires(Model &model)
{
    Model::fromProtoData(model.protoData());
};

} // namespace qz
