#pragma once
#include <map>

namespace orvex::flexgrid::testing {

// What a handler does the first time it hears an event, in the re-entrancy tables of the grid and of
// the DataGrid control, with the words a failure message names it by.
enum class Action { AddRows, RemoveRows, AddColumn, RemoveColumns, Reload, AttachSink, DetachSink, DestroySink };
inline const std::map<Action, const char*> ActionNames = {
    {Action::AddRows, "adds rows"},         {Action::RemoveRows, "removes the rows"},
    {Action::AddColumn, "adds a column"},   {Action::RemoveColumns, "removes the columns"},
    {Action::Reload, "reloads"},            {Action::AttachSink, "attaches a sink"},
    {Action::DetachSink, "detaches a sink"}, {Action::DestroySink, "destroys a sink"},
};

}  // namespace orvex::flexgrid::testing
