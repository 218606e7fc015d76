#pragma once

#include "libs/tarv/CRRRecord.h"
#include "libs/tarv/CSGRecord.h"
#include "libs/tarv/INDRecord.h"
#include "libs/tarv/MAQRecord.h"
#include "libs/tarv/PINRecord.h"
#include "libs/tarv/PMQRecord.h"
#include "libs/tarv/POLRecord.h"
#include "libs/tarv/PRORecord.h"
#include "libs/tarv/TPZRecord.h"

// The current record of each table on the calling thread: `POL.NRO_POLIZA` is the policy number of
// this thread's current policy. A form and the browse that called it run on one thread and so
// share these; windows on other threads have their own.
extern thread_local TARV::POLRecord POL;
extern thread_local TARV::TPZRecord TPZ;
extern thread_local TARV::INDRecord IND;
extern thread_local TARV::PINRecord PIN;
extern thread_local TARV::PMQRecord PMQ;
extern thread_local TARV::MAQRecord MAQ;
extern thread_local TARV::CRRRecord CRR;
extern thread_local TARV::CSGRecord CSG;
extern thread_local TARV::PRORecord PRO;
