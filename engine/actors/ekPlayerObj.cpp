/*
 * Keeps a flat table of frame pointers for one character and draws, hit-tests and keys the figure
 * from it. In model mode each direction and frame has twelve entries, one per layer, taken from
 * the worn pieces; in unit mode it has one. Changes of action, clothes or appearance first swap
 * the image references and then call BuildFrames, since the table holds bare pointers into those
 * images. CurrentIndex turns direction and frame into a table position for Draw, AddPictureKey and
 * HitTest.
 */
#include "engine/actors/ekPlayerObj.h"

#include "base/ekReport.h"
#include "engine/actors/ekActionDir.h"
#include "engine/actors/ekMoveStep.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/raster/ekPictureKey.h"

ekPlayerObj::ekPlayerObj() {
    // Piece 0 is a real piece, so an empty slot needs -1.
    for (int32_t& p : m_pieces) p = -1;
}

int ekPlayerObj::SelectAction(int action, ekPlayerModel* model) {
    if (!model || action < 0 || action >= model->GetActionCount())
        return 0;
    ekPlayerAction* a = model->GetAction(action);
    if (!a)
        return 0;
    m_pAction = a;
    // A record without a table still counts as one direction, so the count is not zero.
    m_cDirCount = int8_t(a->GetDirCount() ? a->GetDirCount() : 1);
    m_cFramesPerDir = int8_t(a->GetFramesPerDir());
    m_cAction = int8_t(action);
    m_pModel = model;
    return 1;
}

int ekPlayerObj::Wear(int part, int piece) {
    // The new piece is loaded before the old one is released: a failed load leaves the old piece
    // worn, and putting the same piece on again holds a reference throughout.
    if (!m_pAction->LoadPartPiece(part, piece))
        return 0;
    // The piece worn before gives its reference back, so a session of
    // changing equipment does not fill the model's cache.
    if (m_nWornMask & (1 << part))
        m_pAction->GetSet(part).ReleasePiece(m_pieces[part]);
    m_pieces[part] = piece;
    m_nWornMask |= 1 << part;
    return 1;
}

int ekPlayerObj::Initialize(int modelKind, ekPlayerModel* model) {
    if (!model || !model->IsInitialized()) {
        ekReport(kLevelError, "ekPlayerObj::Initialize() failed: PlayerModel interface invalid or not initialized!");
        return 0;
    }
    // Kinds other than 0 and 1 become 0.
    m_cModelKind = int8_t(modelKind >= 2 || modelKind < 0 ? 0 : modelKind);
    int action = m_cAction;
    // An action left from an earlier model is pulled into range: with 5 actions, 9 becomes 4. With
    // no actions it ends at 0, which SelectAction then refuses.
    if (action > model->GetActionCount() - 1)
        action = model->GetActionCount() - 1;
    if (action < 0)
        action = 0;
    if (!SelectAction(action, model)) {
        ekReport(kLevelError, "ekPlayerObj::Initialize() failed: Invalid Action!");
        return 0;
    }
    // These two slots start with piece 0. The table is rebuilt after each, so slot 0 is already in
    // it if slot 5 fails.
    for (int part : {0, 5}) {
        if (!Wear(part, 0)) {
            ekReport(kLevelError, "ekPlayerObj::PutOn(cPart = %d,iPiece = %d) failed: Load part image failed!", part, 0);
            return 0;
        }
        BuildFrames();
    }
    // Reads m_frames, so it must follow BuildFrames. PutOn and ChangeAction do not measure again;
    // the size stays as it was found here.
    ComputeSize();
    return 1;
}

// Leaves m_pieces and the mask alone, so that LoadWorn can fetch the same pieces from another
// record. It must run while m_pAction is still the record that holds the references.
void ekPlayerObj::ReleaseWorn() {
    if (!m_pAction)
        return;
    for (int p = 0; p < kPlayerPartCount; ++p)
        if (m_nWornMask & (1 << p))
            m_pAction->GetSet(p).ReleasePiece(m_pieces[p]);
}

void ekPlayerObj::LoadWorn() {
    if (!m_pAction)
        return;
    for (int p = 0; p < kPlayerPartCount; ++p) {
        // Goes by the piece number and not by the mask, so a piece that could not load in one
        // action is tried again in the next.
        if (m_pieces[p] < 0)
            continue;
        if (m_pAction->LoadPartPiece(p, m_pieces[p]))
            m_nWornMask |= 1 << p;
        else
            m_nWornMask &= ~(1 << p);
    }
}

// The reference is named by m_cAction and m_nUnit, so this has to run before either changes. The
// flag prevents giving back a reference that was not obtained.
void ekPlayerObj::ReleaseUnit() {
    if (m_pUnits && m_bUnitOpen)
        m_pUnits->ReleaseAction(m_cAction, m_nUnit);
    m_bUnitOpen = false;
}

void ekPlayerObj::TakeUnitAction() {
    m_cDirCount = ekGetActionDirCount(m_cAction);
    // Uses the direction count set on the line before, so the two must stay in this order.
    m_cFramesPerDir = ekFramesPerDir(m_pUnits->GetFrameCount(m_nUnit, m_cAction), m_cDirCount);
}

int ekPlayerObj::ChangeAction(int action) {
    if (m_nMode == kUnitMode) {
        if (!m_pUnits || m_nUnit < 0 || action < 0 || action >= kUnitActionCount)
            return 0;
        if (action == m_cAction)
            return 1;
        // Opened before the old action is released, so a failure leaves the current one in place.
        if (!m_pUnits->Open(m_nUnit, action))
            return 0;
        // Still sees the old m_cAction here, which is the action to give back.
        ReleaseUnit();
        m_bUnitOpen = true;
        m_cAction = int8_t(action);
        TakeUnitAction();
        BuildFrames();
        return 1;
    }
    if (m_nMode != kModelMode)
        return 1;
    if (!m_pModel) {
        ekReport(kLevelError, "ekPlayerObj::ChangeAction() failed: Not Initialized!");
        return 0;
    }
    if (action < 0 || action >= m_pModel->GetActionCount()) {
        ekReport(kLevelError, "ekPlayerObj::ChangeAction(cNewAction = %d) failed: Invalid Action!", action);
        return 0;
    }
    // The number alone is not enough: unit mode moves m_cAction without touching m_pAction, so the
    // record must match too.
    if (action == m_cAction && m_pAction == m_pModel->GetAction(action))
        return 1;
    // Release from the old record, switch, then load from the new one; in another order the
    // references would go back to the wrong record.
    ReleaseWorn();
    m_pAction = m_pModel->GetAction(action);
    LoadWorn();
    m_cDirCount = int8_t(m_pAction->GetDirCount() ? m_pAction->GetDirCount() : 1);
    m_cFramesPerDir = int8_t(m_pAction->GetFramesPerDir());
    m_cAction = int8_t(action);
    BuildFrames();
    return 1;
}

int ekPlayerObj::PutOn(int part, int piece) {
    if (piece < 0)
        return 0;
    if (!m_pAction) {
        ekReport(kLevelError, "ekPlayerObj::PutOn() failed: not initialized!");
        return 0;
    }
    if (part < 0 || part >= kPlayerPartCount) {
        ekReport(kLevelError, "ekPlayerObj::PutOn(cPart = %d,iPiece = %d) failed: Invalid part no!", part, piece);
        return 0;
    }
    if (!Wear(part, piece)) {
        ekReport(kLevelError, "ekPlayerObj::PutOn(cPart = %d,iPiece = %d) failed: Load part image failed!", part,
                 piece);
        return 0;
    }
    BuildFrames();
    return 1;
}

void ekPlayerObj::PutOnAll(const int* pieces, int count) {
    if (!m_pAction) {
        ekReport(kLevelError, "ekPlayerObj::PutOn() failed: not initialized!");
        return;
    }
    if (!pieces)
        return;
    const int n = count < kPlayerPartCount ? count : kPlayerPartCount;
    // Slot 0 is left alone, and a negative entry keeps what the slot wears instead of taking it
    // off. Failed loads are passed over, and the table is rebuilt once at the end.
    for (int p = 1; p < n; ++p)
        if (pieces[p] >= 0)
            Wear(p, pieces[p]);
    BuildFrames();
}

void ekPlayerObj::TakeOffAll() {
    // Slot 0 stays on. Setting the others to -1 also stops LoadWorn from bringing them back at the
    // next action change.
    for (int p = 1; p < kPlayerPartCount; ++p) {
        if (m_pieces[p] < 0)
            continue;
        if (m_pAction && (m_nWornMask & (1 << p)))
            m_pAction->GetSet(p).ReleasePiece(m_pieces[p]);
        m_pieces[p] = -1;
        m_nWornMask &= ~(1 << p);
    }
    BuildFrames();
}

void ekPlayerObj::Release() {
    // Cleared first, because its pointers lead into images that are released below.
    m_frames.clear();
    if (m_pUnits) {
        ReleaseUnit();
        m_nUnit = -1;
        m_pUnits = nullptr;
    }
    if (m_pAction) {
        ReleaseWorn();
        for (int32_t& p : m_pieces) p = -1;
        m_nWornMask = 0;
        m_pAction = nullptr;
    }
    m_pModel = nullptr;
}

void ekPlayerObj::SetUnitAppearance(ekUnitImageMgr* manager, int unit) {
    if (!manager || unit < 0 || unit >= manager->GetUnitCount() || m_cAction < 0 || m_cAction >= kUnitActionCount)
        return;
    // Must precede the new unit and manager, since it gives back the reference held under the old
    // ones. The model's worn pieces keep their references while the unit is shown.
    ReleaseUnit();
    m_nUnit = unit;
    m_pUnits = manager;
    m_nMode = kUnitMode;
    // The mode changes even if the open fails; the flag then records that there is nothing to
    // release.
    m_bUnitOpen = manager->Open(unit, m_cAction) != 0;
    TakeUnitAction();
    BuildFrames();
    ComputeSize();
}

void ekPlayerObj::RestoreModel() {
    if (!m_pModel)
        return;
    int action = m_cAction;
    // Unit mode may have moved to an action the model lacks, so the number is clamped before the
    // record is looked up.
    if (action > m_pModel->GetActionCount() - 1)
        action = m_pModel->GetActionCount() - 1;
    if (action < 0)
        action = 0;
    ekPlayerAction* record = m_pModel->GetAction(action);
    if (!record)
        return;
    m_nMode = kModelMode;
    // Done before m_cAction changes below, because the unit's reference is filed under the old
    // number.
    if (m_pUnits)
        ReleaseUnit();
    ReleaseWorn();
    m_pAction = record;
    LoadWorn();
    m_cDirCount = int8_t(record->GetDirCount() ? record->GetDirCount() : 1);
    m_cFramesPerDir = int8_t(record->GetFramesPerDir());
    m_cAction = int8_t(action);
    BuildFrames();
    ComputeSize();
}

void ekPlayerObj::BuildFrames() {
    // Negative counts are taken as zero; cast to size_t they would ask for a huge table.
    const int dirs = m_cDirCount > 0 ? m_cDirCount : 0;
    const int per = m_cFramesPerDir > 0 ? m_cFramesPerDir : 0;
    m_frames.clear();
    if (m_nMode == kUnitMode) {
        m_frames.assign(size_t(dirs) * size_t(per), nullptr);
        if (!m_pUnits)
            return;
        for (int d = 0; d < dirs; ++d)
            for (int f = 0; f < per; ++f) {
                // The frame is set in the manager first and then fetched, so building the table
                // also changes which frame the manager has set.
                m_pUnits->SetActionFrame(m_nUnit, m_cAction, d * per + f);
                m_frames[size_t(d * per + f)] = m_pUnits->GetFrame(m_nUnit, m_cAction, 0);
            }
        return;
    }
    m_frames.assign(size_t(dirs) * size_t(per) * kPlayerPartCount, nullptr);
    if (!m_pAction)
        return;
    const int nDir = m_pAction->GetDirCount(), nPer = m_pAction->GetFramesPerDir();
    for (int d = 0; d < dirs; ++d)
        for (int f = 0; f < per; ++f)
            for (int l = 0; l < kPlayerPartCount; ++l) {
                const int part = m_pAction->GetPartAtLayer(f, l, d);
                const ekImageFrame* rec = nullptr;
                // The object's counts can exceed the record's, as when a record with no directions
                // is counted as one, so both are checked before the image is asked. Slots with
                // nothing on give a null entry.
                if (part >= 0 && part < kPlayerPartCount && d < nDir && f < nPer && m_pieces[part] >= 0)
                    rec = m_pAction->GetSet(part).GetFrame(m_pieces[part], d * nPer + f);
                // With 10 frames per direction, direction 2, frame 3 and layer 4 land at (2 * 10 +
                // 3) * 12 + 4 = 280.
                m_frames[size_t((d * per + f) * kPlayerPartCount + l)] = rec;
            }
}

void ekPlayerObj::ComputeSize() {
    m_nWidth = m_nRise = 0;
    // A unit gets the average size and a model figure the largest. Width and rise are counted
    // apart, and empty sprites are left out: widths 40, 0 and 50 average 45.
    if (m_nMode == kUnitMode) {
        int64_t width = 0, rise = 0;
        int widths = 0, rises = 0;
        for (const ekImageFrame* f : m_frames) {
            if (!f || !f->sprite)
                continue;
            if (f->sprite->width > 0) {
                width += f->sprite->width;
                ++widths;
            }
            if (f->sprite->height > 0) {
                rise += int32_t(f->anchorY) - int32_t(f->top);
                ++rises;
            }
        }
        m_nWidth = widths ? int32_t(width / widths) : 0;
        m_nRise = rises ? int32_t(rise / rises) : 0;
        return;
    }
    for (const ekImageFrame* f : m_frames) {
        if (!f || !f->sprite)
            continue;
        if (f->sprite->width > m_nWidth)
            m_nWidth = f->sprite->width;
        const int rise = int32_t(f->anchorY) - int32_t(f->top);
        // Starts from 0, so a sprite with its top below the anchor does not lower the result.
        if (rise > m_nRise)
            m_nRise = rise;
    }
}

void ekPlayerObj::SetDirection(int direction) {
    // Checked against the model's action record, so without one the direction stays unchanged.
    if (m_pAction && direction >= 0 && direction < m_pAction->GetDirCount())
        m_cDir = int8_t(direction);
}

int ekPlayerObj::GetDirectionTo(float x, float y) const {
    return ekDirectionTo(m_cDirCount, m_cDir, m_fX, m_fY, x, y);
}

void ekPlayerObj::SetTarget(float x, float y) {
    m_fTargetX = x;
    m_fTargetY = y;
    m_cDir = int8_t(ekTurnToward(m_cDir, GetDirectionTo(x, y)));
}

void ekPlayerObj::MoveStep(int elapsedMs) {
    ekMoveStep(&m_fX, &m_fY, m_fTargetX, m_fTargetY, m_fSpeed, elapsedMs);
}

int ekPlayerObj::CurrentIndex() {
    const size_t layers = m_nMode == kUnitMode ? 1 : kPlayerPartCount;
    // With 10 frames per direction, direction 2 and frame 3 give 23, which is returned as 23 for a
    // unit and as 23 * 12 = 276 for a model figure.
    const int index = m_cDir * m_cFramesPerDir + m_cFrame;
    if (m_cDir < 0 || m_cFrame < 0 || m_cFrame >= (m_cFramesPerDir > 0 ? m_cFramesPerDir : 0) || index < 0 ||
        size_t(index) * layers >= m_frames.size()) {
        // Repairs the state for the next call: last direction, first frame. The present call still
        // returns -1, so its caller draws or hits nothing this time.
        const int d = m_cDirCount - 1;
        m_cDir = int8_t(d < 0 ? 0 : d);
        m_cFrame = 0;
        return -1;
    }
    return int(size_t(index) * layers);
}

void ekPlayerObj::Draw(int x, int y, int mode, int value, ekPixelBuffer* dst) {
    if (m_frames.empty() || (m_nMode != kModelMode && m_nMode != kUnitMode))
        return;
    const int at = CurrentIndex();
    if (at < 0 || mode < 0 || mode > 3)
        return;
    const int layers = m_nMode == kUnitMode ? 1 : kPlayerPartCount;
    // Layers go from the back to the front, so later ones cover earlier ones.
    for (int l = 0; l < layers; ++l)
        ekDrawFigureFrame(m_frames[size_t(at + l)], m_fX, m_fY, x, y, mode, value, dst);
}

void ekPlayerObj::AddPictureKey(int mode, int value, ekPictureKey& key) {
    // The tests follow those in Draw and must change with them, or the key would no longer stand
    // for the picture. The two cases that draw nothing add 0 and 1.
    if (m_frames.empty() || (m_nMode != kModelMode && m_nMode != kUnitMode)) {
        key.Add(0);
        return;
    }
    const int at = CurrentIndex();
    if (at < 0 || mode < 0 || mode > 3) {
        key.Add(1);
        return;
    }
    key.Add(m_nMode);
    key.Add(m_fX);
    key.Add(m_fY);
    key.Add(mode);
    key.Add(value);
    const int layers = m_nMode == kUnitMode ? 1 : kPlayerPartCount;
    for (int l = 0; l < layers; ++l)
        AddFigureFrameKey(m_frames[size_t(at + l)], key);
}

int ekPlayerObj::HitTest(int x, int y) {
    if (m_frames.empty() || (m_nMode != kModelMode && m_nMode != kUnitMode))
        return 0;
    const int at = CurrentIndex();
    if (at < 0)
        return 0;
    const int layers = m_nMode == kUnitMode ? 1 : kPlayerPartCount;
    // One layer hit is enough, so the order of the layers does not matter here.
    for (int l = 0; l < layers; ++l)
        if (ekHitFigureFrame(m_frames[size_t(at + l)], m_fX, m_fY, x, y))
            return 1;
    return 0;
}

int ekPlayerObj::GetUnitFrameTime() const {
    return m_nMode == kUnitMode && m_pUnits ? m_pUnits->GetFrameTime(m_nUnit, m_cAction) : 0;
}
