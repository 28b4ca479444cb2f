#pragma once
// What the bandwidth test remembers between runs of the program (settings group
// "IperfTab"): the server address, port and test length. Streams and direction are not kept.

#include <QString>

namespace bandwidth {

struct IperfSettings
{
    QString host;
    int port = 5201;
    int duration = 10;

    static IperfSettings load();
    void save() const;
};

} // namespace bandwidth
