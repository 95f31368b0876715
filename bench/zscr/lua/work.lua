-- The Lua side of bench_zscr: runs one workload n times over and prints the seconds.
local which, n, reps = arg[1], tonumber(arg[2]), tonumber(arg[3])

local function arith(n)
  local x = 0
  for i = 0, n - 1 do x = x + i * 2 - math.fmod(i, 7) / 3 end
  return x
end

local function text(n)
  local t
  for i = 0, n - 1 do t = "k" .. i .. "=" .. (i * 2) end
  return t
end

local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

local function loops(n)
  local s = 0
  for i = 0, n - 1 do
    local j = 0
    while j < 10 do s = s + j; j = j + 1 end
  end
  return s
end

local f = ({arith = arith, text = text, fib = fib, loops = loops})[which]
local t0 = os.clock()
for _ = 1, reps do f(n) end
print(os.clock() - t0)
