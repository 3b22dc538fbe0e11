// A player body model: up to 23 actions sharing one image cache.
#pragma once
#include <cstdint>

#include "engine/actors/ekActionDir.h"
#include "engine/actors/ekPlayerAction.h"

// Keeps its action records in a fixed array inside itself, so a pointer from GetAction lasts as
// long as the model, though Clear empties the record behind it. The image cache is borrowed: it
// has to be set before Initialize, which reports failure without one, and must outlive the model,
// because the destructor still uses it.
class ekPlayerModel {
public:
    enum { kHandleCount = 10000 };

    // images: the model's cache (not owned).
    explicit ekPlayerModel(ekImageSource* images = nullptr) : m_pImages(images) {}
    ~ekPlayerModel() { Clear(); }

    void SetImageSource(ekImageSource* images) { m_pImages = images; }
    ekImageSource* GetImageSource() const { return m_pImages; }

    int Initialize(uint32_t poolBytes, const char* folder, int actionCount, int modelIndex);
    void Clear();
    ekPlayerAction* GetAction(int action);
    void CheckRelease();

    int IsInitialized() const { return m_bInitialized; }
    int GetActionCount() const { return m_nActionCount; }
    int GetModelIndex() const { return m_cModel; }

    ekPlayerModel(const ekPlayerModel&) = delete;
    ekPlayerModel& operator=(const ekPlayerModel&) = delete;

private:
    int32_t m_bInitialized = 0;
    int8_t m_cModel = 0;
    int32_t m_nActionCount = 0;
    ekImageSource* m_pImages;
    ekPlayerAction m_actions[kUnitActionCount];
};
