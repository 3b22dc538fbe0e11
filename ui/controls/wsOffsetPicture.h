// A picture drawn at its frame's own offset (the image's hot spot).
#pragma once
#include "ui/controls/wsPicture.h"

class wsOffsetPicture : public wsPicture {
public:
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
};
