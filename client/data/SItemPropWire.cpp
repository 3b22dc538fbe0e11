/*
 * Decodes a run of 16-byte property entries from a packet, measuring the whole run before the
 * first one is appended.
 */
#include "client/data/SItemPropWire.h"

#include "client/shell/net/PacketReader.h"

bool ReadItemPropWires(PacketReader& reader, int count, SItemPropList* props) {
    if (count <= 0)
        return reader.Ok();
    // Dividing keeps count * 16 from overflowing: 40 bytes left hold 2 entries, so a count of 3
    // fails.
    if (!reader.Ok() || reader.Remaining() / SItemPropWire::kSize < size_t(count)) {
        reader.Skip(reader.Remaining() + 1);  // fails the reader: the list runs past the record
        return false;
    }
    for (int i = 0; i < count; ++i) {
        SItemPropWire wire;
        reader.I32(&wire.id);
        reader.I32(&wire.second);
        reader.I32(&wire.value);
        reader.U8(&wire.fourth);
        reader.U8(&wire.fifth);
        reader.U8(&wire.group);
        reader.U8(&wire.padding);
        props->push_back(wire.ToProp());
    }
    return true;
}
