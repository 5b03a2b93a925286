#!/bin/sh
# The include rules, read off the project's own #include "..." lines:
# - no include cycle anywhere (calc/, ui/, app/, tests/, bench/, fuzz/),
#   between files or between units: a unit is a header with its source
#   (form.h and form.cpp), so a.cpp including b.h while b.h includes a.h is
#   a cycle too;
# - every file of calc/, ui/ and app/ is in a layer, and a layer includes
#   only itself and the layers below it, in the order ARCHITECTURE.md writes
#   down in its ```layers block, top first.
# Names each cycle, each upward include and each file in no layer, and exits
# 1 if there is any.
#   include_layers.sh [ROOT]     ROOT: the project (default: this one)
set -eu
root=${1:-$(dirname "$0")/../..}
cd "$root"
[ -f ARCHITECTURE.md ] || { echo "include_layers: no ARCHITECTURE.md in $root" >&2; exit 1; }
# shellcheck disable=SC2016  # sed's own $ and the backquotes of the block's fence
layers=$(sed -n '/^```layers$/,/^```$/{/^```/d;s/^\([^[:space:]]*\).*/\1/p;}' ARCHITECTURE.md | tr '\n' ' ' | sed 's/ $//')
[ -n "$layers" ] || { echo "include_layers: no \`\`\`layers block in $root/ARCHITECTURE.md" >&2; exit 1; }

# One line per include: the including file and the included one, both as
# paths from the root. An include is looked up beside the file first, then
# at the root (the include folder of every target); what is found in neither
# (system and generated headers) is not the project's and drops out.
edges() {
  for top in calc ui app tests bench fuzz; do
    [ -d "$top" ] && find "$top" -type f \( -name '*.h' -o -name '*.cpp' \)
  done | LC_ALL=C sort | while IFS= read -r file; do
    echo "$file"  # every file, also one that includes nothing
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
      while IFS= read -r name; do
        if [ -f "${file%/*}/$name" ]; then
          target=${file%/*}/$name
        elif [ -f "$name" ]; then
          target=$name
        else
          continue
        fi
        echo "$file $(realpath -m --relative-to=. "$target")"
      done
  done
}

edges | awk -v layers="$layers" '
  BEGIN {
    n = split(layers, layer, " ")
    for (i = 1; i <= n; i++) {
      rank[layer[i]] = n - i  # the bottom layer is 0
      split(layer[i], part, "/")
      layered_top[part[1]] = 1
    }
    faults = 0
  }
  # The layer a file is in: the longest layer its path starts with.
  function layer_of(file,   best, i) {
    best = ""
    for (i = 1; i <= n; i++)
      if (index(file, layer[i] "/") == 1 && length(layer[i]) > length(best)) best = layer[i]
    return best
  }
  function below(l,   i, names) {
    names = ""
    for (i = 1; i <= n; i++) if (rank[layer[i]] < rank[l]) names = names ", " layer[i]
    return names
  }
  function fault(text) { print text; faults++ }
  # A unit: a header and its source, the file name without .h or .cpp.
  function unit_of(file) {
    sub(/\.(h|cpp)$/, "", file)
    return file
  }
  NF == 1 {
    split($1, part, "/")
    if ((part[1] in layered_top) && layer_of($1) == "") fault("in no layer: " $1)
    u = unit_of($1)
    if (!(u in seen)) { seen[u] = 1; units[++unit_count] = u }
    next
  }
  {
    includes++
    from_layer = layer_of($1)
    if (from_layer != "") {
      to_layer = layer_of($2)
      if (to_layer == "")
        fault("outside the layers: " $1 " -> " $2 " (" from_layer " includes only " from_layer below(from_layer) ")")
      else if (rank[to_layer] > rank[from_layer])
        fault("upward: " $1 " -> " $2 " (" from_layer " includes only " from_layer below(from_layer) ")")
    }
    a = unit_of($1); b = unit_of($2)
    if (a != b && !((a, b) in by)) {
      by[a, b] = $1 " -> " $2  # the first include that ties the two
      to[a, ++degree[a]] = b
    }
  }
  # Depth first over the units; an include of a unit still on the path
  # closes a cycle, named with the includes that make it.
  function visit(u,   k, v, i, cycle, why) {
    state[u] = 1
    path[++depth] = u
    for (k = 1; k <= degree[u]; k++) {
      v = to[u, k]
      if (state[v] == 1) {
        cycle = v; why = by[u, v]
        for (i = depth; path[i] != v; i--) {
          cycle = path[i] " -> " cycle
          why = by[path[i - 1], path[i]] ", " why
        }
        fault("cycle: " v " -> " cycle " (" why ")")
      } else if (state[v] == 0) {
        visit(v)
      }
    }
    depth--
    state[u] = 2
  }
  END {
    for (k = 1; k <= unit_count; k++) if (state[units[k]] == 0) visit(units[k])
    if (faults > 0) {
      print "include_layers: " faults " fault(s); the layers, top first: " layers
      exit 1
    }
    print "include_layers: " unit_count " units, " includes " includes, no cycle, nothing upward; the layers, top first: " layers
  }'
