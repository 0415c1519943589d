// The fixed length of each packet kind, by the kind byte that starts its frame (the kind alone
// tells the length); 0 for a byte that starts no packet.
#pragma once

#include "nrdata/packet/PKAlarm_v110.h"
#include "nrdata/packet/PKControl.h"
#include "nrdata/packet/PKMonitor_v110.h"
#include "nrdata/packet/PKParam_v110.h"
#include "nrdata/packet/PKPatient_v110.h"
#include "nrdata/packet/PKProtocolVer.h"
#include "nrdata/packet/PKWave_v110.h"

inline int PacketLength(BYTE kind)
{
    switch (kind) {
    case PK_TYPE_CONTROL: return PKControl::kSize;
    case PK_TYPE_PROTOCOL_VER: return PKProtocolVer::kSize;
    case PK_TYPE_PATIENT: return PKPatient_v110::kSize;
    case PK_TYPE_ALARM: return PKAlarm_v110::kSize;
    case PK_TYPE_MONITOR: return PKMonitor_v110::kSize;
    case PK_TYPE_WAVE: return PKWave_v110::kSize;
    case PK_TYPE_PARAM: return PKParam_v110::kSize;
    default: return 0;
    }
}
