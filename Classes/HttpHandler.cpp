/*
 * Sends the login report and stores the user id the server answers with. sendLoginStatistics
 * gathers the host's facts, makes sure the client has an address list and queues the report as
 * item 0; httpHandlerSuccessLogin later receives the outcome from the client's update and writes
 * x_userid.
 */
#include "HttpHandler.h"

#include <cstdlib>
#include <limits>

#include "HostBridge.h"
#include "HttpClient.h"
#include "Session.h"
#include "StaticData.h"
#include "StatisticsLogin.h"
#include "Table.h"
#include "WriteData.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"

HttpHandler* HttpHandler::sharedHttpHandler() {
    // Allocated once and not deleted, so it remains a valid target for a reply still on its way.
    static HttpHandler* handler = new HttpHandler();
    return handler;
}

bool HttpHandler::sendLoginStatistics() {
    WriteData::instance()->x_gameTime = static_cast<unsigned>(Clock::now());
    StaticData* strings = StaticData::sharedStaticData();
    StatisticsLogin login = StatisticsLogin::fromHost(HostBridge::shared(), std::atoi(strings->stringFromKey("game_id")),
                                                      strings->getChannel());
    HttpClient* client = HttpClient::Instance();
    // The session's list is copied only when no list was set before; later changes to the
    // configuration do not reach the client through here.
    if (!client->hasAddresses()) {
        std::vector<HttpClient::Address> addresses;
        for (const SocketUrl& entry : Session::sharedSession()->getGameConfig().StatisticsUrl)
            addresses.push_back({entry.item, entry.requestType, entry.url});
        client->setAddresses(std::move(addresses));
    }
    return client->sendLogin(0, login, sharedHttpHandler(),
                             HttpClient::ResponseCallback(sharedHttpHandler(), &HttpHandler::httpHandlerSuccessLogin));
}

void HttpHandler::httpHandlerSuccessLogin(bool success, int item, const std::string&, const char*, size_t,
                                          const char* response, size_t responseLength, void*) {
    // On failure the response is an error text, not a reply, so it must not be parsed. Each early
    // return in this method leaves the earlier x_userid in place.
    if (!success || item != 0) return;
    Table::tagTable reply;
    reply.Parse(std::string(response, responseLength).c_str());
    if (reply["errno"].getInteger() != 1) return;
    // A missing or empty data array yields 0; anything there that is not an int is ignored.
    Table::tagTable& id = reply["data"][0];
    if (id.GetValueType() != Table::TYPE_NONE && id.GetValueType() != Table::TYPE_INTEGER) {
        logLine("login reply: the user id is not an integer, ignored");
        return;
    }
    long long value = id.getInteger();
    // Checked before narrowing: 2147483648 would not survive the cast to int, so it is dropped and
    // not stored as another id.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        logLine("login reply: the user id %lld is out of range, ignored", value);
        return;
    }
    WriteData::instance()->x_userid = static_cast<int>(value);
}
