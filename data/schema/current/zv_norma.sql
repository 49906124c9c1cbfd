-- zv_norma: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0010-calcul_stat_multime.sql, line 9
-- The month's norm of hours of a pay row: the row's own norm for an unequal schedule, the
-- average norm for employees paid at the average, else the working days times the hours a day.
create or replace function :schema.zv_norma(p_norma_inegala boolean, p_normalunii integer, p_tarifarlamedie boolean,
        p_normamedie integer, p_zilelucratoare integer, p_orepezi integer)
returns numeric language sql immutable parallel safe as $$
    select case when p_norma_inegala and coalesce(p_normalunii, 0) > 0 then p_normalunii::numeric
                when p_tarifarlamedie and coalesce(p_normamedie, 0) > 0 then p_normamedie::numeric
                else coalesce(p_zilelucratoare, 0) * coalesce(p_orepezi, 0)::numeric end
$$;
