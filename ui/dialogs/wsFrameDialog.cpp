/*
 * Shows text cut into plain runs and live fields, with a frame fitted around it. SetText builds
 * the runs, and Update fetches again the fields their provider reports as changed; both finish in
 * Layout, which refills the text block and resizes the frame. The block points into the runs, so a
 * change to the runs must be followed by Layout before the next Draw. OnCreate sets the wrap width
 * and line gap that the layout uses.
 */
#include "ui/dialogs/wsFrameDialog.h"

#include "include/IWinFont.h"

wsFrameDialog::wsFrameDialog() : m_parser(wsGetTextCodeParser()) { m_runs.reserve(4); }

wsFrameDialog::~wsFrameDialog() {
    // The block goes before the runs, since it points into their text.
    m_block.Reset();
    m_frame.SetInnerSize(0, 0);
    m_pProvider = nullptr;
    m_runs.clear();
    m_frame.Release();
}

int wsFrameDialog::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    m_frame.SetTileSize(kTile, kTile);
    m_frame.Load(m_pImageSource, kFrameImage);
    m_block.lineGap = kLineGap;
    m_block.wrapWidth = kWrapWidth;
    return 1;
}

void wsFrameDialog::AddRun(std::string key, const std::string& text) {
    auto run = std::make_unique<wsFieldRun>();
    run->key = std::move(key);
    m_parser.Parse(text, run->text);
    m_runs.push_back(std::move(run));
}

// With marks < and >, "HP <hp>!" becomes the plain run "HP ", a field with key "hp" and the plain
// run "!".
void wsFrameDialog::SetText(const std::string& text, IFieldProvider* provider) {
    m_runs.clear();
    m_pProvider = provider;
    if (!provider) {
        AddRun(std::string(), text);
    } else {
        const char open = provider->GetOpenChar(), close = provider->GetCloseChar();
        size_t c = 0;
        for (;;) {
            const size_t b = text.find(open, c);
            if (b == std::string::npos)
                break;
            // The close mark is looked for after the open one, so one
            // character may serve as both.
            const size_t d = text.find(close, b + 1);
            // An open mark with no close mark ends the search with c unmoved, so the mark and what
            // follows it stay as plain text.
            if (d == std::string::npos)
                break;
            if (c < b)
                AddRun(std::string(), text.substr(c, b - c));
            // An empty field, the two marks side by side, adds no run and disappears from the
            // text.
            if (d - b > 1) {
                // AddRun does not fit here: the provider needs a run that already has its key
                // before it can give the text.
                auto run = std::make_unique<wsFieldRun>();
                run->key = text.substr(b + 1, d - b - 1);
                std::string value;
                provider->GetText(value, *run);
                m_parser.Parse(value, run->text);
                m_runs.push_back(std::move(run));
            }
            c = d + 1;
        }
        if (c < text.size())
            AddRun(std::string(), text.substr(c));
        // Nothing live to refresh.
        if (m_runs.size() == 1 && m_runs[0]->key.empty())
            m_pProvider = nullptr;
    }
    Layout();
}

void wsFrameDialog::Layout() {
    // Emptied first, as the runs are all added again; the frame's size can only be taken once the
    // block has measured them.
    m_block.Reset();
    for (const auto& run : m_runs)
        m_block.AddCodedText(run->text);
    m_frame.SetInnerSize(m_block.width, m_block.height);
}

void wsFrameDialog::Update(unsigned ms) {
    if (!m_pProvider)
        return;
    // The provider's time moves on first, so a change caused by this step is picked up in the same
    // call.
    m_pProvider->Update(ms);
    bool changed = false;
    for (const auto& run : m_runs) {
        if (run->key.empty() || !m_pProvider->IsChanged(*run))
            continue;
        std::string value;
        m_pProvider->GetText(value, *run);
        m_parser.Parse(value, run->text);
        changed = true;
    }
    // One layout serves however many fields changed.
    if (changed)
        Layout();
}

void wsFrameDialog::KeepOnScreen(int screenWidth, int screenHeight) {
    // With left 700, a width of 200 and a screen of 800, left becomes 700 - 220 = 480. The tip
    // then ends 20 pixels before its old left, so repeated draws do not move it again.
    const int w = m_frame.GetWidth(), h = m_frame.GetHeight();
    if (m_tWndRect.left + w > screenWidth)
        m_tWndRect.left -= w + kScreenMargin;
    if (m_tWndRect.top + h > screenHeight)
        m_tWndRect.top -= h + kScreenMargin;
}

void wsFrameDialog::Draw(ekPixelBuffer* surface) {
    if (!surface)
        return;
    KeepOnScreen(surface->width, surface->height);
    m_frame.Draw(surface, m_tWndRect.left, m_tWndRect.top);
    if (!m_pFont)
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(m_nTextMode);
    STextDrawContext at{m_pFont, m_tWndRect.left + kTextLeft, m_tWndRect.top + kTextTop};
    m_block.Draw(at);
    m_pFont->ReleaseTarget();
}
