// What a sound channel and the listener need of the sound output: one
// voice per loaded wave file with its 3D buffer, and the one listener.
// Setters and getters answer false where DirectSound would fail (a value
// out of range, not finite); the value then stays.
#pragma once

class SoundVoice {
public:
    virtual ~SoundVoice() = default;
    virtual bool IsPlaying() = 0;
    virtual void Stop() = 0;
    virtual void Rewind() = 0;
    virtual bool Play(bool loop, int volume, int frequency, int pan) = 0;
    virtual bool GetVolume(int* volume) = 0;
    virtual bool SetVolume(int volume) = 0;
    // The 3D buffer: vectors and distances as the listener sees them.
    virtual bool SetPosition(float x, float y, float z) = 0;
    virtual bool GetPosition(float* x, float* y, float* z) = 0;
    virtual bool SetConeOrientation(float x, float y, float z) = 0;
    virtual bool GetConeOrientation(float* x, float* y, float* z) = 0;
    virtual bool SetMinDistance(float distance) = 0;
    virtual bool SetMaxDistance(float distance) = 0;
    virtual bool GetMinDistance(float* distance) = 0;
    virtual bool GetMaxDistance(float* distance) = 0;
    virtual bool SetVelocity(float x, float y, float z) = 0;
    virtual bool GetVelocity(float* x, float* y, float* z) = 0;
};

class SoundListener {
public:
    virtual ~SoundListener() = default;
    virtual bool SetPosition(float x, float y, float z) = 0;
    virtual bool GetPosition(float* x, float* y, float* z) = 0;
    virtual bool SetOrientation(const float front[3], const float top[3]) = 0;
    virtual bool GetOrientation(float front[3], float top[3]) = 0;
    virtual bool SetVelocity(float x, float y, float z) = 0;
    virtual bool GetVelocity(float* x, float* y, float* z) = 0;
};
