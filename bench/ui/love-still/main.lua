-- A still screen like the game's first screens (a full-window background, a title, three
-- buttons with labels), drawn once and then only when the window asks for it. It logs the
-- same line as the game right after its first frame is presented, so the two can be paired.

local title, label

local function draw()
    local w, h = love.graphics.getDimensions()
    love.graphics.clear(0.12, 0.16, 0.22)
    love.graphics.setColor(0.93, 0.86, 0.70)
    love.graphics.rectangle("fill", 0, h * 0.62, w, h * 0.38)
    love.graphics.setColor(1, 1, 1)
    love.graphics.setFont(title)
    love.graphics.printf("Weekwise", 0, h * 0.18, w, "center")
    love.graphics.setFont(label)
    for i, text in ipairs({"New week", "Load", "Options"}) do
        local bw, bh = w * 0.22, h * 0.08
        local x, y = (w - bw) / 2, h * 0.42 + (i - 1) * bh * 1.3
        love.graphics.setColor(0.95, 0.55, 0.20)
        love.graphics.rectangle("fill", x, y, bw, bh, 12, 12)
        love.graphics.setColor(1, 1, 1)
        love.graphics.printf(text, x, y + bh * 0.25, bw, "center")
    end
    love.graphics.present()
end

function love.run()
    title = love.graphics.newFont(64)
    label = love.graphics.newFont(28)
    local started = love.timer.getTime()
    draw()
    io.stderr:write(string.format("First frame shown %d ms after start\n",
                                  math.floor((love.timer.getTime() - started) * 1000 + 0.5)))
    io.stderr:flush()
    local function handle(name)
        if name == "quit" then
            return 0
        end
        if name == "resize" or name == "visible" or name == "focus" then
            draw()
        end
    end
    return function()
        local done = handle(love.event.wait())
        for name in love.event.poll() do
            done = done or handle(name)
        end
        return done
    end
end
