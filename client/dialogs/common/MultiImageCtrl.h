// A clickable picture with several image sets, one shown at a time: each
// click advances to the next set and reports 1 to the dialog. The head
// image's state button and the chat dialog's voice buttons use it.
#pragma once
#include <vector>

#include "ui/core/wsControl.h"

class MultiImageCtrl : public wsControl {
public:
    enum { kNotifyClick = 1 };
    struct ImageSet {
        int normal = -1;
        int hover = -1;
        int disabled = -1;
        int pressed = -1;
    };

    ~MultiImageCtrl() override;

    int CanFocus() override { return 1; }
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // Null names leave a state without an image. Returns the new set's index.
    int AddImageSet(const char* normal, const char* hover, const char* pressed, const char* disabled);
    // Invalid indexes are ignored; removing the shown set shows set 0.
    void RemoveImageSet(int index);
    int GetSelected() const { return m_nSelected; }
    int GetSetCount() const { return int(m_Sets.size()); }
    // The image the current state draws (-1: none).
    int CurrentImage() const;

    int m_nPressState = 0;  // 2 while pressed

private:
    void Release(ImageSet& set);
    std::vector<ImageSet> m_Sets;
    int m_nSelected = 0;
};
