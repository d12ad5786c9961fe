// MyMsgHandler: keeps the last message line of a solver run instead of printing anything.
#pragma once

#include <string>

#include <CoinMessageHandler.hpp>

class MyMsgHandler : public CoinMessageHandler {
public:
    MyMsgHandler();
    MyMsgHandler(const MyMsgHandler& other) = default;
    MyMsgHandler& operator=(const MyMsgHandler& other) = default;

    // The formatted message, followed by a line feed, becomes the last line; nothing is written
    // anywhere else.
    int print() override;
    CoinMessageHandler* clone() const override;
    // The last message line ("" before the first message).
    const std::string& lastLine() const { return lastLine_; }

private:
    std::string lastLine_;
};
