// Records travel scrambled: each byte goes through one of ten substitution
// tables, the first chosen from the type and length, then one per position.
// The client scrambles with the send set and restores with the receive set;
// a server undoes the send set and scrambles with the receive set's inverse.
#pragma once
#include <array>
#include <cstdint>

using SubstTable = std::array<uint8_t, 256>;
using SubstTableSet = std::array<SubstTable, 10>;

// Fixed permutations of 0..255: every server the client talks to holds the
// same ones, so they never change.
extern const SubstTableSet SendSubstTables;
extern const SubstTableSet RecvSubstTables;
extern const SubstTableSet SendSubstInverse;
extern const SubstTableSet RecvSubstInverse;

// The table used for the first byte of a record.
int ScrambleStartTable(uint16_t type, uint16_t lengthNot);
// Substitutes length bytes in place with a set, starting at the table the
// type and length choose; the wrappers below name the four uses.
void SubstituteRecord(const SubstTableSet& tables, void* record, uint16_t type, uint16_t length);

// In place, before a record is sent.
void ScramblePacketRecord(void* record, uint16_t type, uint16_t length);
// In place, on a received record; the length and type come from the header
// in the 4 bytes before it.
void DescramblePacketRecord(unsigned char* record);

// The server's side of the same scheme.
void ServerDescrambleRecord(void* record, uint16_t type, uint16_t length);
void ServerScrambleRecord(void* record, uint16_t type, uint16_t length);
