#include "client/data/PetModels.h"

#include <cstddef>

CPetRecord* PetList::AddPet(int petId) {
    if (m_Pets.size() >= kMaxPets)
        return nullptr;
    CPetRecord* pet = new CPetRecord();
    pet->m_nPetId = petId;
    m_Pets.push_back(pet);
    return pet;
}

void PetList::Clear() {
    for (CPetRecord* pet : m_Pets) delete pet;
    m_Pets.clear();
    m_Pets.shrink_to_fit();
    m_nShown = m_nFight = -1;
}

CPetRecord* PetList::GetAt(int index) const {
    return index >= 0 && size_t(index) < m_Pets.size() ? m_Pets[size_t(index)] : nullptr;
}

void PetBankData::SetCapacity(int places) {
    const size_t n = size_t(places < 0 ? 0 : places > kMaxPlaces ? int(kMaxPlaces) : places);
    for (size_t i = n; i < m_Places.size(); ++i) delete m_Places[i].pet;
    m_Places.resize(n, Place{nullptr, 0});
    m_bReceived = 1;
}

CPetRecord* PetBankData::CreateAt(int index, int petId) {
    if (index < 0 || size_t(index) >= m_Places.size() || m_Places[size_t(index)].pet)
        return nullptr;
    CPetRecord* pet = new CPetRecord();
    pet->m_nPetId = petId;
    m_Places[size_t(index)] = {pet, 0};
    return pet;
}

CPetRecord* PetBankData::GetAt(int index) const {
    return index >= 0 && size_t(index) < m_Places.size() ? m_Places[size_t(index)].pet : nullptr;
}

void PetBankData::Clear() {
    for (Place& place : m_Places) delete place.pet;
    m_Places.clear();
    m_Places.shrink_to_fit();
    m_Places.reserve(kMaxPlaces);
    m_bReceived = 0;
}
