// A tip window that shows formatted text inside a frame of nine tiles sized to
// the text. The text may hold live fields: names between two delimiter
// characters whose current text a provider supplies and may change while
// the tip is shown (a cooldown, a count, a price).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/wsFrameImage.h"
#include "ui/core/wsDialogBase.h"
#include "ui/text/wsTextBlock.h"
#include "ui/text/wsTextCodes.h"

// One run of the tip's text: plain (no key) or a live field.
struct wsFieldRun {
    std::string key;
    wsCodedText text;
};

class IFieldProvider {
public:
    virtual ~IFieldProvider() = default;
    // Advances the provider's own time.
    virtual void Update(unsigned ms) = 0;
    // Non-zero when the field's text must be fetched again.
    virtual int IsChanged(const wsFieldRun& run) = 0;
    // The current text of the field named by run.key.
    virtual void GetText(std::string& out, const wsFieldRun& run) = 0;
    virtual char GetOpenChar() = 0;
    virtual char GetCloseChar() = 0;
};

class wsFrameDialog : public wsDialogBase {
public:
    static constexpr const char* kFrameImage = "UIGame\\AssembleDlgBK.mgff";
    enum { kTile = 16, kLineGap = 4, kWrapWidth = 192, kTextLeft = 16, kTextTop = 14, kScreenMargin = 20 };

    wsFrameDialog();
    ~wsFrameDialog() override;

    int OnCreate() override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned ms) override;

    // The provider is dropped when the text comes out as one plain run;
    // otherwise it is kept and must outlive the text it was given with.
    void SetText(const std::string& text, IFieldProvider* provider);
    // A tip that would cross the right or bottom edge of the screen moves
    // to the other side of its position.
    void KeepOnScreen(int screenWidth, int screenHeight);

    const wsFrameImage& frame() const { return m_frame; }
    const wsTextBlock& textBlock() const { return m_block; }
    int GetRunCount() const { return static_cast<int>(m_runs.size()); }
    const wsFieldRun& GetRun(int index) const { return *m_runs[index]; }
    IFieldProvider* GetProvider() const { return m_pProvider; }

private:
    void AddRun(std::string key, const std::string& text);
    void Layout();

    wsFrameImage m_frame;
    wsTextBlock m_block;
    // Held by pointer: the text block's runs point into each run's text.
    std::vector<std::unique_ptr<wsFieldRun>> m_runs;
    IFieldProvider* m_pProvider = nullptr;
    const wsTextCodeParser& m_parser;
};
