#pragma once
// The record codecs behind datCh::Read and datCh::Write: one codec per family
// of records (channel, VFO, scan edge, radio memory, GPS memory, repeater,
// your-call, history), looked up by kind.
//
// A reader gets a record that is cleared and carries its kind and index; a
// writer gets the record with its kind and index set. Both get the image the
// record is bound to (never null when the codec needs an image).
#include <cstdint>

struct datCh;

struct RecordCodec {
    void (*read)(datCh& record, std::uint8_t* image);   // null: nothing to decode
    void (*write)(datCh& record, std::uint8_t* image);  // null: nothing to encode
    bool needsImage;  // without an image the record reads as not in use
};

// The codec of a kind; kinds without a record have neither reader nor writer.
const RecordCodec& CodecOfKind(int kind);
