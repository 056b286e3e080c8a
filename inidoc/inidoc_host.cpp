/*
 * Keeps the installed host in a pointer that falls back to a do-nothing default, so IniDocHost
 * never yields null.
 */
#include "inidoc/inidoc_host.h"

namespace tvl {
namespace {

IIniDocHost g_nullHost;
IIniDocHost* g_host = &g_nullHost;

}  // namespace

IIniDocHost& IniDocHost() { return *g_host; }
void SetIniDocHost(IIniDocHost* host) { g_host = host ? host : &g_nullHost; }

}  // namespace tvl
