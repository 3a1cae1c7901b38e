#pragma once
// Reply handlers of the game's own server requests, and the start-up login report.
#include <cstddef>
#include <string>

#include "engine/base/Ref.h"

class HttpHandler : public Ref {
public:
    static HttpHandler* sharedHttpHandler();

    // The start-up login report in one call: sets the save data's x_gameTime to now (not
    // saved), fills a StatisticsLogin from the host, the string table's "game_id" and the
    // channel, and sends it as item 0 with httpHandlerSuccessLogin as its callback. Takes the
    // configuration's StatisticsUrl list into the client first when it has none. False when
    // nothing was queued.
    static bool sendLoginStatistics();

    // The login reply: accepted ("errno" 1) stores element 0 of "data" as the save data's
    // x_userid (in memory; the next save writes it). Anything else changes nothing.
    void httpHandlerSuccessLogin(bool success, int item, const std::string& tag, const char* request,
                                 size_t requestLength, const char* response, size_t responseLength, void* user);

private:
    HttpHandler() = default;
};
