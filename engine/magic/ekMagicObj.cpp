/*
 * Runs one magic over a project borrowed from the source table. Initialize takes the sound object
 * and the project, and Play picks a source, a key or a track and works out the end time in ms.
 * DrawBack moves the play on through Advance and draws the keys behind, then DrawFront draws those
 * in front from the same state, so DrawBack has to come first in a frame. The mark that a key's
 * sound has started, and its channel, live in the project's track rather than in this object.
 */
#include "engine/magic/ekMagicObj.h"

#include "base/ekReport.h"
#include "engine/magic/ekMagicSound.h"
#include "engine/magic/ekMagicTable.h"
#include "engine/actors/ekMoveStep.h"

ekMagicObj::~ekMagicObj() { Drop(); }

// m_pSource marks that something is held: Initialize sets it together with the sound and the
// project, and they are given back together here. The variant is kept for the next Initialize.
void ekMagicObj::Drop() {
    if (!m_pSource)
        return;
    if (m_pSound)
        m_pSound->Release();
    m_pSound = nullptr;
    m_pSource->ReleaseProject(m_nProject);
    m_pSource = nullptr;
    m_nProject = -1;
    m_nMagicId = -1;
}

int ekMagicObj::Initialize(int magicId, ekMagicSource* source) {
    if (!source)
        return 0;
    Drop();  // a second Initialize returns what the first one took
    I3DAudio* sound = ekTakeMagicSound();
    if (!sound) {
        ekReport(kLevelError, "ekMagicObj::Initialize() failed,I3DAudio interface not ready (magic image id = %d)!",
                 magicId);
        return 0;
    }
    // The variant is read here, so SetVariant has to come before. The members are set only after
    // both the sound and the project are there; a failure leaves the object empty.
    int index = source->Acquire(magicId, m_nVariant);
    if (index < 0) {
        ekReport(kLevelError, "ekMagicObj::Initialize() failed,Can't load magic resource (magic image id = %d)!",
                 magicId);
        sound->Release();
        return 0;
    }
    m_pSound = sound;
    m_pSource = source;
    m_nProject = index;
    m_nMagicId = magicId;
    return 1;
}

// A result of 1 means the variant number was valid, not that its project loaded. When Acquire
// fails, m_nProject stays negative, Resolve refuses it and nothing is drawn, while m_nVariant
// keeps its old value. The clock, play type and end time are left as they were.
int ekMagicObj::SelectVariant(int variant) {
    if (!m_pSource)
        return 0;
    m_pSource->ReleaseProject(m_nProject);
    m_nProject = -1;
    if (variant != 0 && variant != 1)
        return 0;
    m_nProject = m_pSource->Acquire(m_nMagicId, variant);
    if (m_nProject >= 0)
        m_nVariant = uint8_t(variant);
    return 1;
}

// Asked anew on each Play and draw, because SelectVariant can leave the object without a project.
bool ekMagicObj::Resolve(mgTrackSet** tracks, mgSource** sources) const {
    if (!m_pSource || m_nProject < 0 || m_nProject >= m_pSource->GetEntryCount())
        return false;
    *tracks = m_pSource->GetTrackSet(m_nProject);
    *sources = m_pSource->GetSourceList(m_nProject);
    return *tracks && *sources;
}

int ekMagicObj::Play(int playIndex, int playType, int loop) {
    mgTrackSet* tracks;
    mgSource* sources;
    if (!Resolve(&tracks, &sources))
        return 0;
    m_nPlayType = playType;
    m_nPlayIndex = playIndex;
    m_nLoop = loop;
    m_nElapsed = 0;
    m_nEnd = 0;
    switch (playType) {
    case kPlaySource:
        // A single source uses no track; the field serves DrawSource as the mark that the wave has
        // started.
        m_nTrack = 0;
        m_nEnd = uint32_t(sources->GetSourceLength(playIndex));
        return int(m_nEnd);
    case 2:
    case 3:
    case 4: {
        // Types 2, 3 and 4 stand for tracks 0, 1 and 2.
        mgTrack* track = tracks->GetTrack(playType - 2);
        track->SetKeyValue(playIndex, 0);
        int start = track->GetKeyStart(playIndex);
        // A key starting at 500 with a source of 1200 ms ends at 1700. The sum is made in 64 bits
        // so that it cannot overflow int.
        m_nEnd = uint32_t(int64_t(start) + sources->GetSourceLength(track->GetKeySource(playIndex)));
        return start;
    }
    case kPlayTrack: {
        m_nTrack = playIndex;
        mgTrack* track = tracks->GetTrack(playIndex);
        // The track number comes from the caller here, unlike the fixed ones of the other types.
        if (!track)
            return 0;
        for (int i = 0; i < track->GetKeyCount(); ++i)
            track->SetKeyValue(i, 0);
        m_nEnd = uint32_t(tracks->GetEndTime(playIndex, sources));
        return int(m_nEnd);
    }
    case kPlayAllTracks: {
        m_nTrack = 0;
        mgTrack* track = tracks->GetTrack(0);
        for (int i = 0; i < track->GetKeyCount(); ++i)
            track->SetKeyValue(i, 0);
        m_nEnd = uint32_t(tracks->GetEndTime(0, sources));
        return int(m_nEnd);
    }
    // The unknown type stays stored, but DrawnTrack gives no track for it, so nothing is drawn.
    default:
        return 0;
    }
}

// Clearing the key values lets DrawKey start the sounds again. Only wave keys are stopped; the
// sound of an image key runs on until PlayKeySound closes it for the next start.
void ekMagicObj::RestartTrack(mgTrack* track, mgSource* sources) {
    if (!track)
        return;
    for (int i = 0; i < track->GetKeyCount(); ++i) {
        track->SetKeyValue(i, 0);
        if (sources->GetSourceType(track->GetKeySource(i)) == kMagicSourceWave)
            StopKeySound(i, track);
    }
}

void ekMagicObj::Advance(mgTrackSet* tracks, mgSource* sources) {
    // The end itself still belongs to the play; the clock has to pass it. What it ran over is
    // dropped, not carried into the next round.
    if (m_nLoop && m_nElapsed > m_nEnd) {
        m_nElapsed = 0;
        if (m_nPlayType == kPlayAllTracks) {
            // The looped play goes through tracks 0, 1, 2 and back to 0, and each has an end time
            // of its own.
            m_nTrack = m_nTrack >= 2 ? 0 : m_nTrack + 1;
            RestartTrack(tracks->GetTrack(m_nTrack), sources);
            m_nEnd = uint32_t(tracks->GetEndTime(m_nTrack, sources));
        } else if (m_nPlayType >= 2 && m_nPlayType <= 4) {
            mgTrack* track = tracks->GetTrack(m_nPlayType - 2);
            track->SetKeyValue(m_nPlayIndex, 0);
            if (sources->GetSourceType(track->GetKeySource(m_nPlayIndex)) == kMagicSourceWave)
                StopKeySound(m_nPlayIndex, track);
        } else if (m_nPlayType == kPlayTrack) {
            RestartTrack(tracks->GetTrack(m_nTrack), sources);
        }
    } else if (!m_nLoop && m_nPlayType == kPlayAllTracks && m_nTrack != 2 && m_nElapsed > m_nEnd) {
        m_nElapsed = 0;
        ++m_nTrack;
    }
}

mgTrack* ekMagicObj::DrawnTrack(mgTrackSet* tracks) const {
    if (m_nPlayType == kPlayTrack || m_nPlayType == kPlayAllTracks)
        return tracks->GetTrack(m_nTrack);
    if (m_nPlayType >= 2 && m_nPlayType <= 4)
        return tracks->GetTrack(m_nPlayType - 2);
    return nullptr;
}

void ekMagicObj::DrawBack(int viewX, int viewY, ekPixelBuffer* dst) {
    mgTrackSet* tracks;
    mgSource* sources;
    if (!Resolve(&tracks, &sources))
        return;
    Advance(tracks, sources);
    // Tested after Advance, because single keys and sources draw nothing here but still need their
    // clock rewound.
    if (m_nPlayType != kPlayTrack && m_nPlayType != kPlayAllTracks)
        return;
    mgTrack* track = DrawnTrack(tracks);
    if (!track)
        return;
    int px = int(m_fX + 0.5f) - viewX;
    int py = int(m_fY + 0.5f) - viewY;
    int divider = track->GetDividerIndex();
    // From the last key down, so that a lower key lies over a higher one; DrawFront goes on in the
    // same order.
    for (int i = track->GetKeyCount() - 1; i >= divider; --i)
        DrawKey(i, track, sources, px, py, dst);
}

void ekMagicObj::DrawFront(int viewX, int viewY, ekPixelBuffer* dst) {
    mgTrackSet* tracks;
    mgSource* sources;
    if (!Resolve(&tracks, &sources))
        return;
    int px = int(m_fX + 0.5f) - viewX;
    int py = int(m_fY + 0.5f) - viewY;
    if (m_nPlayType == kPlaySource) {
        DrawSource(sources, px, py, dst);
        return;
    }
    mgTrack* track = DrawnTrack(tracks);
    if (!track)
        return;
    int divider = track->GetDividerIndex();
    if (m_nPlayType == kPlayTrack || m_nPlayType == kPlayAllTracks) {
        for (int i = divider; i >= 0; --i)
            DrawKey(i, track, sources, px, py, dst);
        return;
    }
    int key = m_nPlayIndex;
    // The key number is the caller's, so it is checked against the track before anything is drawn.
    if (key < 0 || key == divider || key >= track->GetKeyCount() ||
        (track->GetKeyFlags(key) & (kMagicKeyDivider | kMagicKeySkipped)))
        return;
    DrawKey(key, track, sources, px, py, dst);
}

void ekMagicObj::MoveStep(int ms) { ekMoveStep(&m_fX, &m_fY, m_fTargetX, m_fTargetY, m_fSpeed, ms); }

int ekMagicObj::GetState() const { return m_pSource ? m_nState : 3; }

int ekMagicObj::SetProjectValue(int value) {
    mgTrackSet* tracks = m_pSource ? m_pSource->GetTrackSet(m_nProject) : nullptr;
    if (!tracks)
        return 0;
    tracks->projectValue = value;
    return 1;
}

void ekMagicObj::PlayKeySound(int key, int source, mgTrack* track) {
    mgSource* sources = m_pSource ? m_pSource->GetSourceList(m_nProject) : nullptr;
    if (!sources || !m_pSound || !track || key < 0 || key >= track->GetKeyCount())
        return;
    mgKeyData* data = track->GetKeyData(key);
    if (!data)
        return;
    // A key holds one channel, so its earlier sound is closed before a new one takes the place.
    if (data->channel != -1)
        m_pSound->Close(data->channel);
    // Set first, so that a source without a path leaves the key with no channel.
    data->channel = -1;
    // A source the list does not hold has no file to play.
    const char* path = sources->GetSourceRecord(source).path;
    if (*path)
        data->channel = m_pSound->PlaySound(path, 0);
}

void ekMagicObj::StopKeySound(int key, mgTrack* track) {
    mgKeyData* data = track ? track->GetKeyData(key) : nullptr;
    if (!data)
        return;
    if (m_pSound)
        m_pSound->Close(data->channel);
    data->channel = -1;
}
