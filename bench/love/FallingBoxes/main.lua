-- 1,000 unit boxes falling onto a ground in love.physics, drawn each frame as rotated rectangles
-- (one white image drawn 1,000 times, which LOVE batches), as the engine's falling-boxes benchmark
-- lays them out. Prints the mean milliseconds of the physics step and of the drawn frame (clear,
-- draws, present) over the frames after the first, then quits. Arguments: frames (default 300).

local frames = tonumber(arg[2] or "") or 300
local count = 1000

function love.run()
    love.physics.setMeter(1)
    local world = love.physics.newWorld(0, -9.8, true)
    local ground = love.physics.newBody(world, 0, -0.5, "static")
    love.physics.newFixture(ground, love.physics.newRectangleShape(120, 1), 1)
    local bodies = {}
    for i = 0, count - 1 do
        local body = love.physics.newBody(world, -22 + 1.1 * (i % 40), 1 + 1.1 * math.floor(i / 40), "dynamic")
        love.physics.newFixture(body, love.physics.newRectangleShape(1, 1), 1)
        bodies[#bodies + 1] = body
    end
    local pixel = love.image.newImageData(1, 1)
    pixel:setPixel(0, 0, 1, 1, 1, 1)
    local image = love.graphics.newImage(pixel)
    -- The engine's view: 50 units wide around (0, 14), y up.
    local width, height = love.graphics.getDimensions()
    local scale = width / 50
    local physics, drawing = 0, 0
    for f = 1, frames do
        love.event.pump()
        for name in love.event.poll() do
            if name == "quit" then return function() return 0 end end
        end
        local t0 = love.timer.getTime()
        world:update(1 / 60, 16, 4)
        local t1 = love.timer.getTime()
        love.graphics.origin()
        love.graphics.clear(0, 0, 0, 1)
        love.graphics.translate(width / 2, height / 2 + 14 * scale)
        love.graphics.scale(scale, -scale)
        love.graphics.setColor(1, 0.8, 0.6, 1)
        for i = 1, count do
            local b = bodies[i]
            local x, y = b:getPosition()
            love.graphics.draw(image, x, y, b:getAngle(), 1, 1, 0.5, 0.5)
        end
        love.graphics.present()
        local t2 = love.timer.getTime()
        if f > 1 then
            physics = physics + (t1 - t0)
            drawing = drawing + (t2 - t1)
        end
    end
    io.write(string.format("physics_ms=%.4f graphics_ms=%.4f\n", 1000 * physics / (frames - 1),
                           1000 * drawing / (frames - 1)))
    io.flush()
    return function() return 0 end
end
