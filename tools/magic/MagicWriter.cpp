/*
 * Serialises magic projects, their index records and WAVE files into byte strings that the caller
 * stores. Numbers pass through put16 and put32, which append the low byte first whatever the
 * host's byte order. Size and count fields can be overridden in a project, so the bytes that
 * follow need not agree with them.
 */
#include "tools/magic/MagicWriter.h"

namespace magicdata {

namespace {

void put16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void put32(std::string& out, uint32_t v) {
    put16(out, uint16_t(v));
    put16(out, uint16_t(v >> 16));
}

}  // namespace

std::string WriteProject(const Project& p) {
    std::string out;
    put32(out, p.headerSize);
    put32(out, p.magic);
    put32(out, p.version);
    // Pads the 12 bytes written so far with zeros. A headerSize of 100 is still stored as 100, but
    // the header occupies 276 bytes.
    out.resize(p.headerSize < 276 ? 276 : p.headerSize, '\0');
    put32(out, uint32_t(p.sources.size()));
    put32(out, p.maximum);
    for (const Source& s : p.sources) {
        put32(out, s.unused);
        put32(out, s.rate);
        // The name follows without a terminator, so this length is what marks its end. An override
        // changes only the field, not the bytes of the name.
        put32(out, s.lengthField >= 0 ? uint32_t(s.lengthField) : uint32_t(s.name.size()));
        out += s.name;
    }
    put32(out, uint32_t(p.projectValue));
    out.append(12, '\0');
    for (const Track& t : p.tracks) {
        put32(out, t.valueA);
        put32(out, t.valueB);
        put32(out, t.countField >= 0 ? uint32_t(t.countField) : uint32_t(t.keys.size()));
        put32(out, 0);
        for (const Key& k : t.keys) {
            put32(out, k.flags);
            put32(out, uint32_t(k.start));
            put32(out, uint32_t(k.source));
            put32(out, uint32_t(k.sound));
            put32(out, uint32_t(k.x));
            put32(out, uint32_t(k.y));
            // Six words make 24 bytes; 13 zeros, the draw mode at offset 37 and 2 zeros complete
            // the 40-byte key.
            out.append(13, '\0');
            out += char(k.drawMode);
            out.append(2, '\0');
        }
    }
    return out;
}

std::string WaveBytes(uint32_t dataBytes, uint32_t avgBytesPerSec, uint16_t channels, uint16_t formatTag) {
    std::string fmt;
    put16(fmt, formatTag);
    put16(fmt, channels);
    put32(fmt, 22050);
    put32(fmt, avgBytesPerSec);
    put16(fmt, uint16_t(2 * channels));
    put16(fmt, 16);
    // The size of the extra format data, here none; these two bytes make the record 18 bytes long
    // rather than 16.
    put16(fmt, 0);
    std::string body = "WAVE";
    body += "fmt ";
    put32(body, uint32_t(fmt.size()));
    body += fmt;
    body += "data";
    put32(body, dataBytes);
    body.append(dataBytes, '\0');
    // RIFF chunks start at even offsets. The pad byte counts in the RIFF size but not in the data
    // size: 3 data bytes give a data size of 3 and a RIFF size of 4 + 26 + 12 = 42.
    if (dataBytes & 1)
        body += '\0';
    std::string out = "RIFF";
    put32(out, uint32_t(body.size()));
    return out + body;
}

std::string WaveFileBytes(const std::string& sampleBytes, const WaveFormatSpec& f) {
    std::string body = "WAVE";
    if (f.withFormat) {
        // Bytes per sample frame: 1 channel of 16 bits gives 2, and at 22050 frames a second the
        // byte rate is 44100.
        const uint16_t align = uint16_t(f.channels * f.bits / 8);
        body += "fmt ";
        put32(body, 16);
        put16(body, f.formatTag);
        put16(body, f.channels);
        put32(body, f.rate);
        put32(body, f.rate * align);
        put16(body, align);
        put16(body, f.bits);
    }
    body += "data";
    put32(body, uint32_t(sampleBytes.size()));
    body += sampleBytes;
    if (sampleBytes.size() & 1)
        body += '\0';
    std::string out = "RIFF";
    put32(out, uint32_t(body.size()));
    return out + body;
}

std::string PcmBytes(const std::vector<int16_t>& samples) {
    std::string out;
    out.reserve(samples.size() * 2);
    // The cast keeps the two's complement bits, so -2 is written as FE FF.
    for (int16_t s : samples)
        put16(out, uint16_t(s));
    return out;
}

std::string IndexRecord(int id, const std::string& name0, const std::string& name1) {
    return std::to_string(id) + "," + name0 + "," + name1 + ";\n";
}

}  // namespace magicdata
