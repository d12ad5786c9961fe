/*
 * Keeps the latest formatted solver message in memory, each new one replacing the one before.
 */
#include "app/portfolio/MyMsgHandler.h"

MyMsgHandler::MyMsgHandler() {
    setLogLevel(1);
}

int MyMsgHandler::print() {
    const char* text = messageBuffer();
    lastLine_ = text ? text : "";
    lastLine_ += '\n';
    return 0;
}

CoinMessageHandler* MyMsgHandler::clone() const {
    return new MyMsgHandler(*this);
}
