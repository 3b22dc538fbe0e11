// The chat window's channels as the shell posts lines to them (the main
// scene's chat implements it while its chat window exists).
#pragma once

class IChatChannels {
public:
    enum { kSystemChannel = 7, kUnmaskedChannel = 9 };

    // Adds a line to a channel's history and shows it where the channel's
    // filter lets it through.
    virtual void AddChannelMessage(const char* text, int channel) = 0;

protected:
    ~IChatChannels() = default;
};
